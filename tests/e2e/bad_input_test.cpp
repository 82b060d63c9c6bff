// SPDX-License-Identifier: GPL-3.0-or-later
// Bad files and bad input through the real binary: each gets one clear answer and an exit code,
// and nothing aborts or hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "e2e_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Tests read the unmodified content from here. A case that needs changed content gets its own copy
// under {dir}/assets and passes that folder with --assets.
const fs::path kAssets = PIECEPLAY_ASSETS;

// The defaults stand for a run that never started: when popen fails, exitCode stays -1, a status
// no process can exit with, so a comparison with 0, 1 or 2 fails.
struct Outcome {
  int exitCode = -1;
  // Set when the process that pclose waited for was itself ended by a signal. A shell that
  // outlives a killed child reports 128 plus the signal number as its exit code instead, 137 for
  // KILL, which the exit code comparison then catches.
  int signal = 0;
  std::string output;  // stdout and stderr together
};

// Runs a shell command line. A run that blocks is ended by `timeout` so that a hang fails its
// case instead of the whole suite; the limit is far above any case's running time.
Outcome runShell(const std::string& command) {
  Outcome r;
  // `timeout` comes first so that it also covers an `env` prefix in the command. The redirection
  // at the end joins stderr to the pipe, since popen hands over stdout alone.
  const std::string cmd = "timeout -s KILL 120 " + command + " 2>&1";
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    // The pipe is drained to its end before pclose. A child with more output than the pipe holds
    // would otherwise block on its write while pclose waited for it to finish.
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = ::pclose(p);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  }
  return r;
}

// Single quotes keep spaces and shell characters in the path literal. The path must not hold a
// single quote itself, which would end the quoting early.
std::string quotedPath(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The fragment must not be
// empty, because the search moves on by its length and would stay in one place for ever.
int occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos;
       at = text.find(fragment, at + fragment.size()))
    ++n;
  return n;
}

// One case: what the folder holds before the run, the command line after the binary (with
// {dir} standing for the case's work folder), and what must come of it.
struct Case {
  // Labels the failures and is part of the work folder's name, so it has to be unique among the
  // cases and fit for a folder name.
  const char* name;
  // Left empty ({}) when the case needs nothing prepared; check() then skips it.
  std::function<void(const fs::path& dir)> setUp;
  // This has to be a program call such as `env A=b`. A bare `A=b` would not work as an assignment,
  // since it stands after `timeout`, which would take it for the name of the program to run.
  std::string env;   // put before the binary, e.g. "env -u HOME"
  std::string args;  // {dir} is the work folder
  // In the cases below, 1 goes with a level file that cannot be read or a problem found by
  // --validate, and 2 with a command line, script, output file, data folder or display the run
  // cannot use.
  int exitCode;
  // {dir} is expanded here too. Exactly once means that a message printed twice fails the case
  // just as a missing one does.
  std::vector<std::string> said;     // each must be in the output, exactly once
  // Searched for as written: {dir} is not expanded in these.
  std::vector<std::string> notSaid;  // none may be in the output
};

std::string expand(std::string text, const fs::path& dir) {
  // Each search starts again from the beginning, so several {dir} in one text are all replaced. It
  // ends because the inserted path does not contain "{dir}" itself; 5 is the length of that
  // marker.
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
    text.replace(at, 5, dir.string());
  return text;
}

// Prepares the folder, runs the binary once and compares the outcome. The comparisons are EXPECTs,
// so one failing run shows its wrong exit code and its missing messages together, and the
// remaining cases of the test still run.
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  const fs::path dir = workFolder(std::string("bad-input-") + c.name);
  if (c.setUp) c.setUp(dir);
  // The folder's path goes into the command line unquoted, so the cases rely on it holding no
  // spaces or shell characters. An empty env merely leaves an extra blank.
  const Outcome r = runShell(expand(c.env, dir) + " " + std::string(PIECEPLAY_BINARY) + " " +
                             expand(c.args, dir));
  EXPECT_EQ(r.signal, 0) << "the run was ended by signal " << r.signal << " (9: it hung)\n"
                         << r.output.substr(0, 4000);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.output.substr(0, 4000);
  // The quoted output is cut to 4000 characters, so that a run which prints without end does not
  // flood the test log.
  for (const std::string& s : c.said)
    EXPECT_EQ(occurrences(r.output, expand(s, dir)), 1) << "'" << s << "' in\n"
                                                        << r.output.substr(0, 4000);
  for (const std::string& s : c.notSaid)
    EXPECT_EQ(r.output.find(s), std::string::npos) << "'" << s << "' in\n"
                                                   << r.output.substr(0, 4000);
  // Whatever went wrong, the game itself never aborts.
  EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output.substr(0, 4000);
}

// Makes missing parent folders first and replaces a file that is already there. Binary mode keeps
// the bytes as given.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the content is on its way
  // to the file before the game is started.
  std::ofstream(file, std::ios::binary) << text;
}

TEST(BadInput, ScreenshotsThatCannotBeWrittenEndTheRunWithAnErrorAndExitTwo) {
  // A regular file stands where the path needs a folder, so making the folder fails for root as
  // well, which a folder with its write permission removed would not ensure.
  auto blocker = [](const fs::path& dir) { writeText(dir / "file", "a file, not a folder\n"); };
  const Case cases[] = {
      {"screenshot-under-a-file",
       blocker,
       "",
       "--headless --frames 2 --scene none --data-dir {dir}/data --screenshot {dir}/file/shot.png",
       2,
       {"{dir}/file/shot.png: cannot make the folder for the screenshot"},
       {}},
      {"script-screenshot-under-a-file",
       [](const fs::path& dir) {
         writeText(dir / "file", "x\n");
         // The script needs the real path written into it, because {dir} is replaced in the
         // command line and the expected texts, not inside files. The last line has no line break,
         // so a script ending without one is covered too.
         writeText(dir / "shots.pps", "wait 0.1\nscreenshot " + (dir / "file/a/b.png").string());
       },
       "",
       "--headless --scene none --data-dir {dir}/data --script {dir}/shots.pps",
       2,
       {"cannot make the folder for the screenshot"},
       {}},
      {"screenshot-onto-a-folder",
       [](const fs::path& dir) { fs::create_directories(dir / "f"); },
       "",
       "--headless --frames 2 --scene none --data-dir {dir}/data --screenshot {dir}/f",
       2,
       {"pieceplay: {dir}/f: "},
       {}},
  };
  for (const Case& c : cases) check(c);
}

TEST(BadInput, TheCommandLineAndScriptsRefuseWhatCannotBeMeant) {
  // Ends in a blank so that a case can append its own options directly. Cases about the level
  // file, the data folder or --monkey spell out their options instead.
  const std::string quiet = "--headless --scene none --data-dir {dir}/data ";
  // A day is 86400 seconds: 86400 * 60 = 5184000 frames at 60 a second and 86400 at one a second,
  // so 86401 with --fps 1 is the first count refused. 9223372036854775807 is the largest signed
  // 64-bit number; it parses, but multiplying it would overflow. The two trace cases fail at
  // different moments: /dev/full opens normally and refuses the write with "No space left on
  // device", while {dir}/no/trace.jsonl has no folder to be opened in.
  const Case cases[] = {
      {"seconds-beyond-a-day",
       {},
       "",
       quiet + "--seconds 1e308",
       2,
       {"--seconds: '1e308' is more than a day of game clock"},
       {}},
      {"frames-beyond-a-day",
       {},
       "",
       quiet + "--frames 9223372036854775807",
       2,
       {"frames are more than a day of game clock (at most 5184000 at 60 frames per second)"},
       {}},
      {"frames-beyond-a-day-at-a-slow-rate",
       {},
       "",
       quiet + "--frames 86401 --fps 1",
       2,
       {"at most 86400 at 1 frames per second"},
       {}},
      {"monkey-beyond-a-day",
       {},
       "",
       "--data-dir {dir}/data --monkey 9223372036854775807",
       2,
       {"--monkey: '9223372036854775807' is more events than a day of game clock holds"},
       {}},
      {"a-folder-as-script",
       [](const fs::path& dir) { fs::create_directories(dir / "s"); },
       "",
       quiet + "--script {dir}/s",
       2,
       {"pieceplay: {dir}/s: is a folder, not a script"},
       {}},
      {"a-missing-script",
       {},
       "",
       quiet + "--script {dir}/none.pps",
       2,
       {"{dir}/none.pps: cannot read the script"},
       {}},
      {"an-empty-data-dir",
       {},
       "",
       "--headless --scene none --frames 1 --data-dir ''",
       2,
       {"--data-dir: needs a folder"},
       {}},
      {"a-missing-level-file",
       {},
       "",
       "--headless --frames 1 --data-dir {dir}/data --level-file {dir}/none.yaml",
       1,
       {"{dir}/none.yaml: cannot read the level (No such file or directory)"},
       {}},
      {"a-folder-as-level-file",
       [](const fs::path& dir) { fs::create_directories(dir / "lv"); },
       "",
       "--headless --frames 1 --data-dir {dir}/data --level-file {dir}/lv",
       1,
       {"{dir}/lv: cannot read the level (a folder)"},
       {"a data file is a map"}},
      {"a-trace-that-cannot-be-written",
       {},
       "",
       quiet + "--frames 30 --trace /dev/full",
       2,
       {"/dev/full: cannot write the trace (No space left on device)"},
       {}},
      {"a-trace-that-cannot-be-opened",
       {},
       "",
       quiet + "--frames 1 --trace {dir}/no/trace.jsonl",
       2,
       {"cannot write the trace"},
       {}},
  };
  for (const Case& c : cases) check(c);
}

// Whatever a script holds, the message has to stay one short printable line: control bytes are
// shown as \x and two digits, and a long word is cut with its full size given.
TEST(BadInput, ABadScriptLineIsShownEscapedAndCut) {
  const fs::path dir = workFolder("bad-input-script-line");
  // The words before the filler make the long run of x the second argument of `tap`, which is why
  // the message expected below complains about Y.
  std::string huge = "tap 1 ";
  // 10 << 20 is 10485760 bytes. The message should show the first 60 of them and then "...
  // (10485760 bytes)".
  huge += std::string(10 << 20, 'x');
  struct Line {
    const char* name;
    std::string text;
    std::string shown;  // what the message must say
  };
  // In the text column \x1b and \x07 are single raw bytes; in the shown column the doubled
  // backslash makes them four printable characters. ESC [2J is the terminal sequence that clears
  // the screen, so echoing it raw would have a visible effect.
  const Line lines[] = {
      {"control-bytes", "wa\x1b[2Jit 1\n", "unknown command 'wa\\x1b[2Jit'"},
      {"bell-in-a-number", "wait 1\x07\n", "S is not a number: '1\\x07'"},
      {"ten-megabytes", huge + "\n",
       "Y is not a number: '" + std::string(60, 'x') + "'... (" + std::to_string(10 << 20) +
           " bytes)"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.name);
    const fs::path script = dir / (std::string(l.name) + ".pps");
    writeText(script, "wait 0.5\n" + l.text);
    const Outcome r =
        runShell(std::string(PIECEPLAY_BINARY) + " --headless --scene none --data-dir " +
                 quotedPath(dir / "data") + " --script " + quotedPath(script));
    EXPECT_EQ(r.exitCode, 2);
    // On failure this prints the size alone, because the output could be the ten megabytes
    // themselves.
    EXPECT_NE(r.output.find(script.string() + ":2: "), std::string::npos) << r.output.size();
    EXPECT_NE(r.output.find(l.shown), std::string::npos) << r.output.substr(0, 400);
    // The bound covers the whole output, not just the message, so the long word cannot slip out
    // through another line either.
    EXPECT_LT(r.output.size(), 1000u) << "the line is echoed whole";
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos)
        << "a raw control byte reached the terminal";
    EXPECT_EQ(r.output.find('\x07'), std::string::npos)
        << "a raw control byte reached the terminal";
  }
}

TEST(BadInput, DataFilesThatAreNotFilesOrFoldersThatCannotBeMadeLetTheGamePlayOn) {
  const std::string run = "--headless --frames 30 --scene none ";
  // Returns a setup that puts a named pipe where the game expects its data file. Opening a pipe
  // for reading blocks until something opens it for writing, so a game that opened it without
  // looking at its type would hang until `timeout` ended it. The name is kept as a bare pointer
  // and has to outlive the returned function, as a string literal does.
  auto pipeAt = [](const char* name) {
    return [name](const fs::path& dir) {
      fs::create_directories(dir / "data");
      // A failed ASSERT leaves this inner function alone; check() still runs the game afterwards,
      // and the case is already marked as failed.
      ASSERT_EQ(::mkfifo((dir / "data" / name).c_str(), 0644), 0);
    };
  };
  // A data folder the game picks for itself may fail and the run still ends with 0, with its data
  // kept in memory; one named with --data-dir that cannot be made is an error with exit code 2.
  // The two cases about HOME therefore pass no --data-dir. With HOME set to a regular file, no
  // folder can be created beneath it.
  const Case cases[] = {
      {"preferences-are-a-pipe",
       pipeAt("preferences.txt"),
       "",
       run + "--data-dir {dir}/data",
       0,
       {"{dir}/data/preferences.txt: not a regular file"},
       {}},
      {"statistics-are-a-pipe",
       pipeAt("stats.jsonl"),
       "",
       "--headless --seconds 6 --data-dir {dir}/data",
       0,
       {"{dir}/data/stats.jsonl: not a regular file"},
       {}},
      {"no-home-and-no-xdg-folder",
       {},
       "env -u HOME -u XDG_DATA_HOME",
       run,
       0,
       {"playing with them in memory"},
       {"give --data-dir"}},
      {"a-home-where-no-folder-can-be-made",
       [](const fs::path& dir) { writeText(dir / "home", "a file\n"); },
       "env -u XDG_DATA_HOME HOME={dir}/home",
       run,
       0,
       {"playing with the preferences in memory"},
       {}},
      {"an-asked-data-dir-that-cannot-be-made",
       [](const fs::path& dir) { writeText(dir / "file", "a file\n"); },
       "",
       run + "--data-dir {dir}/file/data",
       2,
       {"{dir}/file/data: cannot create the folder"},
       {}},
  };
  for (const Case& c : cases) check(c);
}

TEST(BadInput, WithoutADisplayOneLineSaysSoAndPointsAtHeadless) {
  // The three variables are removed together, since any one left over from the developer's session
  // could lead to a working display. The fragments in the last list would be noise around the one
  // message.
  const Case c{"no-display",
               {},
               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
               "--frames 5 --data-dir {dir}/data",
               2,
               {"pieceplay: no display to open a window on"},
               {"XDG_RUNTIME_DIR", "[info]"}};
  check(c);
  // A second run in a folder of its own, because check() does not hand back the output whose lines
  // are counted here.
  const fs::path dir = workFolder("bad-input-no-display-lines");
  const Outcome r =
      runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
               std::string(PIECEPLAY_BINARY) + " --data-dir " + quotedPath(dir / "data"));
  // One line break in stdout and stderr together means that nothing else was printed beside the
  // message.
  EXPECT_EQ(occurrences(r.output, "\n"), 1) << r.output;
  EXPECT_NE(r.output.find("--headless runs without one"), std::string::npos) << r.output;
}

// The file is under 200 bytes but declares 100000 x 100000 pixels, which at four bytes a pixel
// would take 40 GB. Only a check of the declared size, made before memory is reserved for the
// picture, can refuse it cheaply.
void mirrorWithHugePicture(const fs::path& to, const fs::path& picture) {
  mirrorContent(
      to, picture,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\" "
      "viewBox=\"0 0 100 100\">\n<rect width=\"100\" height=\"100\" fill=\"#88c\"/>\n</svg>\n");
}

TEST(BadInput, AnEmptyParticlesFileIsAProblemWithItsFileAndLine) {
  const fs::path particles = fs::path("particles") / "sparkle.particles";
  // The mirror replaces content by path, so a sparkle kept elsewhere would leave the replacement
  // unread and the failure hard to understand. This stops the test with the reason instead.
  ASSERT_TRUE(fs::exists(kAssets / particles)) << "the sparkle moved: pick another";
  const Case cases[] = {
      {"empty-particles-validate",
       [particles](const fs::path& dir) { mirrorContent(dir / "assets", particles, ""); },
       "",
       "--assets {dir}/assets --data-dir {dir}/data --validate",
       1,
       {"particles/sparkle.particles:1: the file holds no particle settings"},
       {"no problems found"}},
      {"comment-only-particles-validate",
       [particles](const fs::path& dir) {
         mirrorContent(dir / "assets", particles, "# the sparkle, to be written\n");
       },
       "",
       "--assets {dir}/assets --data-dir {dir}/data --validate",
       1,
       {"particles/sparkle.particles:1: the file holds no particle settings"},
       {"no problems found"}},
  };
  for (const Case& c : cases) check(c);
}

TEST(BadInput, APictureDeclaringAHugeSizeIsAProblemToTheValidatorAndSkippedByTheGame) {
  const fs::path picture = fs::path("art") / "bg" / "menu.svg";
  ASSERT_TRUE(fs::exists(kAssets / picture)) << "the menu's background moved: pick another";
  auto mirror = [picture](const fs::path& dir) { mirrorWithHugePicture(dir / "assets", picture); };
  // The same picture gets two answers: the validator counts it as a problem and exits with 1,
  // while the game leaves it out, says so once and still exits with 0.
  const Case cases[] = {
      {"huge-picture-validate",
       mirror,
       "",
       "--assets {dir}/assets --data-dir {dir}/data --validate",
       1,
       {"art/bg/menu.svg:1: the picture declares a size of 100000x100000 pixels (at most 8192 a "
        "side)\n"},
       {"no problems found"}},
      {"huge-picture-played",
       mirror,
       "",
       // Drawn for the screenshot: a headless run rasterises pictures only when it draws.
       "--assets {dir}/assets --data-dir {dir}/data --headless --seconds 6 --screenshot "
       "{dir}/menu.png",
       0,
       {"the picture is skipped"},
       {"bad_alloc"}},
  };
  for (const Case& c : cases) check(c);
}

// A level's file with one edit, and the line the edit stands on.
struct Edited {
  std::string text;
  // Counted from 1; 0 means that the edit was not made.
  int line = 0;
};

// Replaces the first `from` found at or after the first `after`. That anchor picks the right one
// of several things written alike: the same template line stands under many names. An empty
// `after` matches at the very start, so the search covers the whole text.
Edited editLevel(const std::string& text, const std::string& after, const std::string& from,
                 const std::string& to) {
  const std::size_t near = text.find(after);
  const std::size_t at = near == std::string::npos ? near : text.find(from, near);
  EXPECT_NE(at, std::string::npos)
      << "'" << from << "' after '" << after << "' is gone: pick another";
  if (at == std::string::npos) return {text, 0};
  Edited e{text, 1};
  e.text.replace(at, from.size(), to);
  for (std::size_t i = 0; i < at; ++i) e.line += text[i] == '\n';
  return e;
}

// Things made from a template are checked as if written out: a broken use, and a fault of a
// thing made from one, are each said once with the line of the level's file to mend.
TEST(BadInput, ABrokenTemplateUseIsAProblemAtItsLine) {
  const fs::path level = fs::path("levels") / "level1.yaml";
  std::string text;
  {
    std::ifstream in(kAssets / level, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string thing = "template: levels/templates/thing.yaml";
  // The use no longer fills the slot `voice`, which the template requires.
  const Edited noVoice =
      editLevel(text, "- name: Cow", "with: {size: [3.0, 2.2], voice: sounds/cow.recipe}",
                "with: {size: [3.0, 2.2]}");
  const Edited unknown =
      editLevel(text, "- name: Cow", thing, "template: levels/templates/thng.yaml");
  // Points the first fx use after the pig's name at loop.yaml, a template that exists only in the
  // mirrors made below.
  const Edited loop = editLevel(text, "- name: Pig", "- template: levels/templates/fx.yaml",
                                "- template: levels/templates/loop.yaml");
  // The added delay makes touching the cow take 1.60 s in all. The fault shows in the finished
  // thing, so it is reported at the line where the cow begins, not at the line edited here.
  const Edited slow = editLevel(text, "- name: Cow", "stageOrder: 0, animator: ./Body",
                                "stageOrder: 0, delay: 0.4, animator: ./Body");
  // Replaces the name with itself, just to learn the line it stands on.
  const int cow = editLevel(text, "", "- name: Cow", "- name: Cow").line;
  // Turns an edit into a setup. The edit is copied into the returned function, which runs later,
  // from check(). Every mirror gets loop.yaml, although a single case refers to it.
  auto mirror = [level](const Edited& e) {
    return [level, e](const fs::path& dir) {
      mirrorContent(dir / "assets", level, e.text);
      // The child that includes the file again is its fifth line, after version, object, name and
      // children; the expected message names loop.yaml:5 for that reason. Changing this text moves
      // that number.
      writeText(dir / "assets/levels/templates/loop.yaml",
                "version: 1\nobject:\n  name: Loop\n  children:\n"
                "    - template: levels/templates/loop.yaml\n");
    };
  };
  const std::string args = "--assets {dir}/assets --data-dir {dir}/data --validate";
  const std::string at = "levels/level1.yaml:";
  const Case cases[] = {
      {"template-slot-missing",
       mirror(noVoice),
       "",
       args,
       1,
       {at + std::to_string(noVoice.line) +
        ": template 'levels/templates/thing.yaml' needs its slot 'voice' filled\n"},
       {"no problems found"}},
      {"template-unknown",
       mirror(unknown),
       "",
       args,
       1,
       {at + std::to_string(unknown.line) +
        ": cannot read template 'levels/templates/thng.yaml'\n"},
       {"no problems found"}},
      {"template-uses-itself",
       mirror(loop),
       "",
       args,
       1,
       {"levels/templates/loop.yaml:5: template 'levels/templates/loop.yaml' uses itself (used "
        "at " +
        at + std::to_string(loop.line) + ")\n"},
       {"no problems found"}},
      {"template-thing-holds-too-long",
       mirror(slow),
       "",
       args,
       1,
       {at + std::to_string(cow) +
        ": level 'Level1': touching 'Cow' in stage 0 holds the level 1.60 s"},
       {"no problems found"}},
  };
  for (const Case& c : cases) check(c);
}

// A translation with a letter the labels' font has no glyph for (a CJK ideograph: DejaVu has
// none) would show an empty box; --validate names the catalogue, the text and the letter.
TEST(BadInput, TheValidatorNamesATranslatedLetterTheLabelsFontLacks) {
  const fs::path po = fs::path("locale") / "de.po";
  ASSERT_TRUE(fs::exists(kAssets / po)) << "the German catalogue moved: pick another";
  std::ifstream in(kAssets / po, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string from = "msgstr \"Für Erwachsene\"";
  // The replace below needs a valid position: with npos it would throw and end the test without
  // this explanation.
  ASSERT_NE(text.find(from), std::string::npos) << "the parents' title moved: pick another";
  // The three bytes are the UTF-8 form of U+5B57, the code the message has to name. The blank
  // after \x97 also matters to the compiler: without it, the E of the next word would be read as
  // another hexadecimal digit.
  text.replace(text.find(from), from.size(), "msgstr \"Für \xe5\xad\x97 Erwachsene\"");
  // The setup refers to the local variables instead of copying them, which is fine because check()
  // runs it before this test returns.
  const Case c{"missing-letter-validate",
               [&](const fs::path& dir) { mirrorContent(dir / "assets", po, text); },
               "",
               "--assets {dir}/assets --data-dir {dir}/data --validate",
               1,
               {"locale/de.po: \"Für \xe5\xad\x97 Erwachsene\" has letters the labels' font "
                "lacks: U+5B57\n"},
               {"no problems found"}};
  check(c);
}

// The labels' font missing, through a font configuration of the test's own: none at all, and
// one whose bold DejaVu Sans is gone, so fontconfig offers the regular face (or a condensed one)
// in its place. Either way the validator names the font and the package that has it.
TEST(BadInput, TheValidatorNamesTheLabelsFontWhenFontconfigCannotFindIt) {
  // The format prints the file's path with no line break, so the whole output can be used as a
  // path. A warning on stderr would be mixed into it, and the check that the file exists would
  // then stop the test.
  const Outcome where = runShell("fc-match -f '%{file}' 'DejaVu Sans:bold'");
  ASSERT_EQ(where.exitCode, 0) << where.output;
  const fs::path fonts = fs::path(where.output).parent_path();
  ASSERT_TRUE(fs::exists(fs::path(where.output))) << where.output;
  // Builds a setup that writes a complete fontconfig configuration. FONTCONFIG_FILE makes it stand
  // in for the system's own, so the fonts found are just those that `body` allows. The cache
  // folder lies in the case's folder, apart from the user's cache.
  auto config = [](std::string body) {
    return [body](const fs::path& dir) {
      writeText(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                        (dir / "cache").string() + "</cachedir>" + body +
                                        "</fontconfig>\n");
    };
  };
  // Ends inside the bracket, so that each case can add what fontconfig offered in place of the
  // font.
  const std::string problem = "the labels' font \"DejaVu Sans:bold\" is not installed (fontconfig ";
  const std::string hint = "install fonts-dejavu-core (Debian)";
  // The second case rejects the bold file by name, and its expected text stops at "/DejaVuSans"
  // because the regular and the condensed face both begin that way. The third is the
  // counter-check: the same kind of configuration with the bold face left in must pass, which
  // shows that the first two fail over the font and not over the configuration.
  const Case cases[] = {
      {"no-fonts",
       config(""),
       "env FONTCONFIG_FILE={dir}/fonts.conf",
       "--data-dir {dir}/data --validate",
       1,
       {problem + "finds no font at all)", hint},
       {"no problems found"}},
      {"no-bold-face",
       config("<dir>" + fonts.string() +
              "</dir><selectfont><rejectfont><glob>*/DejaVuSans-Bold.ttf</glob></rejectfont>"
              "</selectfont>"),
       "env FONTCONFIG_FILE={dir}/fonts.conf",
       "--data-dir {dir}/data --validate",
       1,
       {problem + "gives them " + fonts.string() + "/DejaVuSans", hint},
       {"no problems found"}},
      {"the-font-itself",
       config("<dir>" + fonts.string() + "</dir>"),
       "env FONTCONFIG_FILE={dir}/fonts.conf",
       "--data-dir {dir}/data --validate",
       0,
       {"no problems found"},
       {"the labels' font"}},
  };
  for (const Case& c : cases) check(c);
}

// The game's own file with one change, for a mirror of the content.
std::string changedCopy(const fs::path& rel, const std::string& from, const std::string& to) {
  std::ifstream in(kAssets / rel, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find(from);
  if (at == std::string::npos)
    ADD_FAILURE() << "'" << from << "' is not in " << rel;
  else
    text.replace(at, from.size(), to);
  return text;
}

// A mirror of the content whose `rel` is replaced by what `make` puts there.
std::function<void(const fs::path&)> mirrorWith(const fs::path& rel,
                                                std::function<void(const fs::path& file)> make) {
  return [rel, make](const fs::path& dir) {
    // Mirroring with an empty file first gives `rel` its parent folders, even for a name the game
    // does not have. The file is then removed, since mkfifo fails on a path that already exists.
    mirrorContent(dir / "assets", rel, "");
    fs::remove(dir / "assets" / rel);
    make(dir / "assets" / rel);
  };
}

// For replacements that are ordinary text; the text is copied into the setup, so a temporary may
// be passed.
std::function<void(const fs::path&)> mirrorText(const fs::path& rel, std::string text) {
  return [rel, text](const fs::path& dir) { mirrorContent(dir / "assets", rel, text); };
}

// What the game would refuse, skip or show wrongly, the check reports with its file and line,
// at once; and what the command line asks for that the game cannot do is an error.
// The line of the game's own file that holds a fragment (0 when none does).
int lineIn(const fs::path& rel, const std::string& fragment) {
  std::ifstream in(kAssets / rel);
  int n = 0;
  // The comma counts the line before testing it, so a match on the first line gives 1. The
  // fragment has to lie within a single line.
  for (std::string line; std::getline(in, line);)
    if (++n, line.find(fragment) != std::string::npos) return n;
  return 0;
}

// The first line ending in `end` after the first line holding `after`, in the game's own file
// (0: none).
int lineAfter(const fs::path& rel, const std::string& after, const std::string& end) {
  std::ifstream in(kAssets / rel);
  int n = 0;
  bool past = false;
  for (std::string line; std::getline(in, line);) {
    ++n;
    // Once set, this stays set. The line holding `after` counts as past too, so it can be the
    // match itself.
    past = past || line.find(after) != std::string::npos;
    // Comparing the end of the line keeps "- name: Pig" from matching a longer name that merely
    // begins with it.
    if (past && line.ends_with(end)) return n;
  }
  return 0;
}

// Pieces a child takes one for the other, and a piece too thin to take, each said with the line
// of the piece to mend: a look-alike at another size is found as well (the panel shows every
// piece at one size), with the other piece's line and how much the two overlap.
TEST(BadInput, TheCheckFindsPiecesThatLookAlikeAndPiecesTooThin) {
  const fs::path level1 = fs::path("levels") / "level1.yaml";
  const fs::path cow = fs::path("art") / "levels" / "level1" / "cow.svg";
  const fs::path pig = fs::path("art") / "levels" / "level1" / "pig.svg";
  const fs::path hen = fs::path("art") / "levels" / "level1" / "hen.svg";
  // The sizes as they stand in the pictures' root elements. 256 x 191 is 316 x 236 times 0.81, so
  // the cow keeps its proportions; the hen's height goes from 206 to 140 pixels, which the check
  // reports as 1.40 units.
  const std::string cowSize = "width=\"316\" height=\"236\"",
                    henSize = "width=\"206\" height=\"206\"";
  // Gives the start of a message about one puzzle piece: the file, the line of the piece and the
  // level's name. The line is looked up in the content, so adding lines to the level does not
  // break the test.
  auto at = [&](const char* piece) {
    return "levels/level1.yaml:" +
           std::to_string(lineAfter(level1, "- name: Puzzle", std::string("- name: ") + piece)) +
           ": level 'Level1': ";
  };
  const std::string validate = "--assets {dir}/assets --data-dir {dir}/data --validate";
  // The first case runs the real content without a mirror and has to pass, which guards against
  // limits so strict that they reject the game's own pieces. The look-alike message is matched up
  // to "overlap ", since the percentage after it depends on how the silhouettes are drawn.
  const Case cases[] = {
      {"pieces-of-the-game",
       {},
       "",
       "--data-dir {dir}/data --validate",
       0,
       {"no problems found"},
       {"look alike", "shorter side"}},
      // The pig drawn as the cow, four fifths of its size.
      {"a-look-alike-of-another-size",
       mirrorText(pig, changedCopy(cow, cowSize, "width=\"256\" height=\"191\"")),
       "",
       validate,
       1,
       {at("Cow") + "pieces 'Cow' and 'Pig' (levels/level1.yaml:" +
        std::to_string(lineAfter(level1, "- name: Puzzle", "- name: Pig")) +
        ") look alike: their silhouettes at one size, centred on each other, overlap "},
       {"no problems found", "shorter side"}},
      // The hen squashed to 1.4 units tall: long enough, but a line.
      {"a-thin-piece",
       mirrorText(hen, changedCopy(hen, henSize, "width=\"206\" height=\"140\"")),
       "",
       validate,
       1,
       {at("Hen") + "piece 'Hen' is 1.40 units on its shorter side, under 1.5"},
       {"no problems found", "look alike"}},
  };
  for (const Case& c : cases) check(c);
  // The overlap is given in percent: a copy at another size is all but the same silhouette.
  const fs::path dir = workFolder("bad-input-look-alike-percent");
  // Calls the setup directly, without check(), because the number has to be read out of the
  // output.
  mirrorText(pig, changedCopy(cow, cowSize, "width=\"256\" height=\"191\""))(dir);
  const Outcome r = runShell(std::string(PIECEPLAY_BINARY) + " " + expand(validate, dir));
  // The match refers into r.output instead of copying it, so r has to live as long as m is used.
  std::smatch m;
  // Has to be an ASSERT: without a match, group 1 would be empty and the conversion below would
  // throw.
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("overlap ([0-9]+) % \\(of their union")))
      << r.output.substr(0, 4000);
  EXPECT_GE(std::stoi(m[1]), 95) << m[0];
}

TEST(BadInput, TheCheckReportsWhatTheGameWouldRefuseAndTheCommandLineWhatItCannotDo) {
  const std::string validate = "--assets {dir}/assets --data-dir {dir}/data --validate";
  const fs::path sparkle = fs::path("particles") / "sparkle.particles";
  const fs::path level1 = fs::path("levels") / "level1.yaml";
  const fs::path menu = fs::path("art") / "bg" / "menu.svg";
  const fs::path de = fs::path("locale") / "de.po";
  std::string menuText;
  {
    std::ifstream in(kAssets / menu, std::ios::binary);
    menuText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The scene's line that includes level 1, wherever the scene has it today.
  int lineOfLevel1 = 0;
  {
    std::ifstream in(kAssets / "scenes" / "game.yaml");
    int n = 0;
    // Stops at the first match, as the condition also tests whether a line was found. The number
    // is that of the include in the scene, where a problem with the included file itself is
    // reported.
    for (std::string line; std::getline(in, line) && lineOfLevel1 == 0;)
      if (++n, line.find("- include: levels/level1.yaml") != std::string::npos) lineOfLevel1 = n;
  }
  ASSERT_GT(lineOfLevel1, 0) << "the scene no longer includes level 1 by its file";
  // mkfifo needs a free path. mirrorWith clears it first, and the level-file case uses a name new
  // to its folder.
  auto pipe = [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); };
  // A local display number nothing answers on.
  int free = 90;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
  const Case cases[] = {
      {"a-burst-of-1e30",
       mirrorText(sparkle, "emissionRate: 0\nbursts: [[0, 1e30]]\n"),
       "",
       validate,
       1,
       {"particles/sparkle.particles:2: bursts: a burst of 1e+30 is not a whole count from 0 to "
        "1000"},
       {"no problems found"}},
      {"a-cap-of-minus-five",
       mirrorText(sparkle, "emissionRate: 0\nmaxParticles: -5\n"),
       "",
       validate,
       1,
       {"particles/sparkle.particles:2: maxParticles: -5 is outside 1..1000"},
       {"no problems found"}},
      {"a-rate-of-1e8",
       mirrorText(sparkle, "emissionRate: 1e8\n"),
       "",
       validate,
       1,
       {"particles/sparkle.particles:1: emissionRate: 1e+08 particles a second is outside "
        "0..1000"},
       {"no problems found"}},
      {"a-background-at-ppu-0.5",
       mirrorText(level1, changedCopy(level1, "back.svg, ppu: 72}", "back.svg, ppu: 0.5}")),
       "",
       validate,
       1,
       {"levels/level1.yaml:" + std::to_string(lineIn(level1, "back.svg, ppu: 72}")) +
        ": SpriteRenderer.sprite: 'art/levels/level1/back.svg' at ppu 0.5 is "
        "3456 world units across, over the 72 a picture may span"},
       {"no problems found"}},
      {"includes-that-multiply",
       [level1](const fs::path& dir) {
         // Six includes a file, eight deep: a million and a half files, read every time.
         auto includer = [](const std::string& name, const std::string& next) {
           // One object with six children, each including the same next file. Nothing here is
           // circular, so a check for files that include themselves would not stop it.
           std::string text = "version: 1\nobjects:\n  - name: " + name + "\n    children:\n";
           for (int i = 0; i < 6; ++i) text += "      - include: levels/" + next + "\n";
           return text;
         };
         mirrorContent(dir / "assets", level1, includer("Level1", "wide1.yaml"));
         // Writes wide1 to wide7, each including the next one, and wide8 below ends the chain. Ten
         // small files are not needed: nine are enough for 6^8 = 1679616 reads of the last, so the
         // limit of 256 has to count reads and not distinct files.
         for (int d = 1; d < 8; ++d)
           writeText(dir / "assets" / "levels" / ("wide" + std::to_string(d) + ".yaml"),
                     includer("Wide", "wide" + std::to_string(d + 1) + ".yaml"));
         writeText(dir / "assets" / "levels" / "wide8.yaml",
                   "version: 1\nobjects:\n  - name: Leaf\n");
       },
       "",
       validate,
       1,
       {"the scene's includes reach 256 files, as many as one scene may read"},
       {"no problems found", "bad_alloc"}},
      {"a-pipe-behind-an-include",
       mirrorWith(level1, pipe),
       "",
       validate,
       1,
       {"scenes/game.yaml:" + std::to_string(lineOfLevel1) +
        ": cannot read included file 'levels/level1.yaml' (not a regular file "
        "(a pipe))"},
       {"no problems found"}},
      {"a-pipe-as-a-picture",
       mirrorWith(menu, pipe),
       "",
       validate,
       1,
       {"art/bg/menu.svg: not a regular file (a pipe)"},
       {"no problems found"}},
      {"a-picture-cut-short",
       mirrorText(menu, menuText.substr(0, menuText.size() / 2)),
       "",
       validate,
       1,
       {"art/bg/menu.svg:1: the picture ends before its closing </svg> (a file cut short?)\n"},
       {"no problems found"}},
      {"a-picture-whose-width-is-nan",
       mirrorText(menu,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"nan\" "
                  "height=\"100\"><rect width=\"10\" height=\"10\"/></svg>\n"),
       "",
       validate,
       1,
       {"art/bg/menu.svg:1: the <svg> root's width is not a size above 0\n"},
       {"no problems found"}},
      {"a-folder-named-like-a-catalogue",
       [](const fs::path& dir) {
         // The same steps as in mirrorWith, with a folder put in place of the file. Its name ends
         // in .po, so a search for catalogues by name alone would take it for one.
         mirrorContent(dir / "assets", fs::path("locale") / "x.po", "");
         fs::remove(dir / "assets" / "locale" / "x.po");
         fs::create_directory(dir / "assets" / "locale" / "x.po");
       },
       "",
       validate,
       1,
       {"locale/x.po:0: a folder"},
       {"no problems found"}},
      {"a-pipe-as-a-catalogue",
       mirrorWith(fs::path("locale") / "zz.po", pipe),
       "",
       validate,
       1,
       {"locale/zz.po:0: not a regular file (a pipe)"},
       {"no problems found"}},
      {"a-translation-longer-than-its-room",
       mirrorText(de, changedCopy(de, "msgstr \"Leichter Modus\"",
                                  "msgstr \"" + std::string(100, 'L') + "\"")),
       "",
       validate,
       1,
       {"locale/de.po:" + std::to_string(lineIn(de, "msgstr \"Leichter Modus\"")) +
        ": the translation of \"Easy mode\" is 100 characters, over the 34 its place holds"},
       {"no problems found"}},
      {"a-translation-with-a-control-character",
       mirrorText(de, changedCopy(de, "msgstr \"Leichter Modus\"", "msgstr \"Leichter\x07Modus\"")),
       "",
       validate,
       1,
       {"locale/de.po:" + std::to_string(lineIn(de, "msgstr \"Leichter Modus\"")) +
        ": the translation of \"Easy mode\" holds the control character 0x07"},
       {"no problems found"}},
      {"a-start-level-beyond-the-levels",
       {},
       "",
       "--headless --verbose --data-dir {dir}/data --frames 5 --start-level 99",
       2,
       {"pieceplay: --start-level 99: there is no level 99 (the game has 11, from 1)"},
       {"Start game"}},
      {"a-device-as-the-level-file",
       {},
       "",
       "--headless --frames 1 --data-dir {dir}/data --level-file /dev/zero",
       1,
       {"/dev/zero: cannot read the level (not a regular file (a device))"},
       {}},
      {"a-pipe-as-the-level-file",
       [pipe](const fs::path& dir) { pipe(dir / "level.yaml"); },
       "",
       "--headless --frames 1 --data-dir {dir}/data --level-file {dir}/level.yaml",
       1,
       {"{dir}/level.yaml: cannot read the level (not a regular file (a pipe))"},
       {}},
      {"a-named-display-nobody-answers-on",
       {},
       "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(free),
       "--frames 5 --data-dir {dir}/data",
       2,
       {"pieceplay: no display to open a window on (no X server answers on $DISPLAY :" +
        std::to_string(free) + "); --headless runs without one"},
       {"XDG_RUNTIME_DIR", "[info]", "[error]"}},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace e2e
