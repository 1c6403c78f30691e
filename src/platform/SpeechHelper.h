#pragma once

#include <QString>

namespace corvidel::speech {

// The station speaks through a short-lived child of its own program: libespeak-ng keeps its
// voice data for the life of a process and cannot be started again once ended, and the sound
// libraries stay mapped once opened, so the station itself loads neither.
//
// The child, `corvidel --speech-helper LANGUAGE`, reads the text from standard input up to a
// NUL byte and answers on standard output, one line each:
//   "voice NAME", then "word START_MS TEXT_POSITION LENGTH" per word, then "ready DURATION_MS";
//   or "fail WHY" and it ends.
// After "ready" it waits for one byte: "p" plays the speech, answered by "playing CODE"
// (canberra's code, 0 when it is heard) and "ended" once the sound is over; anything else, or
// the end of its input, ends it without a sound.

inline constexpr char kHelperOption[] = "--speech-helper";

// True when the command line asks for the child's side.
bool isHelperCommand(int argc, char **argv);
// The child's side: never returns.
[[noreturn]] void helperMain(int argc, char **argv);

// The program that runs the child, found from the program folder `appPath` (with its trailing
// "/"): beside the files in a build tree, in ../../bin/ of an installed share/corvidel/.
// Empty when there is none.
QString helperProgram(const QString &appPath);

} // namespace corvidel::speech
