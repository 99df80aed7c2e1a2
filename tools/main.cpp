/*
 * Passes the command-line arguments, without the program's name, to runTool with the output
 * streams and whether standard input and output are terminals; its result is the exit status.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "word_file_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto terminal = [](int descriptor) {
        return ::isatty(descriptor) ? kw::words::IsTerminal::yes : kw::words::IsTerminal::no;
    };
    const kw::words::StandardStreams standard{STDIN_FILENO, terminal(STDIN_FILENO),
                                              terminal(STDOUT_FILENO)};
    return kw::words::runTool(args, std::cout, std::cerr, standard);
}
