# Every source file that the game, its word-file tool and the browser edition are built from,
# listed by folder: each folder of src/ is one library of the host build (src/CMakeLists.txt),
# and the browser build (web/CMakeLists.txt) compiles the folders it needs from the same lists.
# A new file is added here and nowhere else. The paths are relative to the project's root; each
# build puts its own root in front (kw_sources_from_root).

# The console platform: pure models of pages, keys, the speaker, the clock and random numbers.
set(KW_CONSOLE_SOURCES
  src/console/announcement.cpp
  src/console/console.cpp
  src/console/cp437.cpp
  src/console/errors.cpp
  src/console/events.cpp
  src/console/fixed_clock.cpp
  src/console/key_decoder.cpp
  src/console/keyboard.cpp
  src/console/music_macro.cpp
  src/console/random.cpp
  src/console/word_files.cpp
  src/console/shown_safely.cpp
  src/console/sound_renderer.cpp
  src/console/speaker.cpp
  src/console/text_screen.cpp
  src/console/writes_in_flight.cpp)

# The host's files: word files read through POSIX calls, and the places the running program
# looks for its own. The host build's programs, tools and tests use them; the browser fetches
# its files instead and compiles none of this.
set(KW_CONSOLE_POSIX_SOURCES
  src/console/posix/posix_files.cpp
  src/console/posix/word_file_location.cpp)

# The terminal backend (terminfo, SDL2), and a small program of the console alone.
set(KW_CONSOLE_TERM_SOURCES
  src/console/term/background_speaker.cpp
  src/console/term/espeak_speech.cpp
  src/console/term/event_loop.cpp
  src/console/term/presenter.cpp
  src/console/term/quiet_output.cpp
  src/console/term/sdl_audio.cpp
  src/console/term/sdl_library.cpp
  src/console/term/sdl_state.cpp
  src/console/term/session_setup.cpp
  src/console/term/signal_handlers.cpp
  src/console/term/system_calls.cpp
  src/console/term/terminal_description.cpp
  src/console/term/terminfo.cpp)
set(KW_CONSOLE_DEMO_SOURCES
  src/console/term/demo/demo.cpp)

# The browser backend (emscripten): DOM rows, keys, WebAudio, IndexedDB.
set(KW_CONSOLE_WEB_SOURCES
  src/console/web/browser_console.cpp
  src/console/web/browser_record.cpp)

set(KW_WORDS_SOURCES
  src/words/language_set.cpp
  src/words/word_source.cpp)

set(KW_SCREENS_SOURCES
  src/screens/closing_screen.cpp
  src/screens/disk_error.cpp
  src/screens/help_pages.cpp
  src/screens/notices.cpp
  src/screens/play_page.cpp
  src/screens/play_page_updates.cpp
  src/screens/special_page.cpp
  src/screens/spoken_pages.cpp)

set(KW_PLAY_SOURCES
  src/play/key_loop.cpp
  src/play/round.cpp
  src/play/spoken_play.cpp
  src/play/word_end.cpp)

# The learner's record. The first part both editions build: the session, the review schedule
# and its FSRS scheduler, the summary and the statistics, behind a store of finished words. The second is the terminal's store in SQLite,
# its place and its statistics; the browser keeps its rows in IndexedDB instead.
set(KW_RECORD_SOURCES
  src/record/game_summary.cpp
  src/record/learner_session.cpp
  src/record/printable_text.cpp
  src/record/record_csv.cpp
  src/record/review_schedule.cpp
  src/record/fsrs.cpp
  src/record/learner_statistics.cpp)
set(KW_RECORD_SQLITE_SOURCES
  src/record/learner_record.cpp
  src/record/record_export.cpp
  src/record/record_location.cpp
  src/record/record_thread.cpp
  src/record/statistics.cpp)

# The turn cycle: start-up, the orchestrator, and its link to the learner's record.
set(KW_GAME_SOURCES
  src/game/game.cpp
  src/game/learner_link.cpp
  src/game/start.cpp)

# Reading, checking and building word files.
set(KW_WORDFILE_SOURCES
  src/wordfile/word_file.cpp)

# What both entries share (the wiring of a game), the terminal's command line, and each entry.
set(KW_APP_SOURCES
  src/app/game_wiring.cpp)
set(KW_APP_COMMAND_LINE_SOURCES
  src/app/options.cpp)
set(KW_APP_TERMINAL_ENTRY_SOURCES
  src/app/main.cpp)
set(KW_APP_WEB_ENTRY_SOURCES
  src/app/main_web.cpp
  src/app/own_list_web.cpp
  src/app/progress_web.cpp
  src/app/record_csv_web.cpp)

# The word-file tool's command line.
set(KW_TOOL_SOURCES
  tools/word_file_tool.cpp)
set(KW_TOOL_ENTRY_SOURCES
  tools/main.cpp)

# The lists named, with the root in front of each path: kw_sources_from_root(out root LIST...).
function(kw_sources_from_root out root)
  set(paths "")
  foreach(list_name IN LISTS ARGN)
    list(TRANSFORM ${list_name} PREPEND ${root}/ OUTPUT_VARIABLE listed)
    list(APPEND paths ${listed})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()
