#include <iostream>
#include <string>
#include <vector>

#include "word_file_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kw::words::runTool(args, std::cout, std::cerr);
}
