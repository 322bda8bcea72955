// The files of the three organic activity models (UNIFAC, single-solute,
// ZSR): the record of their message files, and the opening of those and of
// the models' input files (the UNIFAC master file, zsr.par, ...).
//
// Each model writes the message that ends the run, and nothing else, to a
// message file of its own on a unit of its own, opened (and emptied) when the
// model is first used, and ends the run through its own stop; when that file
// cannot be opened, the model writes its message to standard output instead.
// The batch program and the library keep these files under their names in the
// model's folder (its DirPrefix: the working folder). A web run keeps them in
// memory (lInMemory): runs side by side in one folder never see each other's
// message, none needs a folder it can write to, and the page shows the
// message that ended its own run (STOPMESSAGES).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/real.h"

namespace MODEL_FILES {

// The models, in the order of kMessageFiles.
enum Model : int { kUnifac = 0, kSingleSolute = 1, kZsr = 2 };

// A model's message file: the model as the messages about it name it, the
// file's name, and the unit the model writes its messages to.
struct MessageFile {
  std::string_view model;
  std::string_view name;
  int64 unit;
};
inline constexpr std::array<MessageFile, 3> kMessageFiles = {{{"the UNIFAC model", "unifac.err", 92},
                                                             {"the single-solute model", "singlesol.err", 71},
                                                             {"the ZSR model", "zsr.err", 81}}};

// The message files kept in memory in place of the named files: set by the
// web run before any model is used.
inline bool lInMemory = false;

// The run's own error unit, set by the main program where a user reads it
// (the report in the file setting): a stop of any of the models says there,
// and on standard error, in which file its message stands. 0: nowhere but
// standard error.
inline int64 nUnitRunErr = 0;

// Back to the start of a run.
inline void reset_state() {
  lInMemory = false;
  nUnitRunErr = 0;
}

// Opens model m's message file on its unit for writing: DIRPREFIX followed by
// its name, created or emptied, or with lInMemory a scratch file kept in
// memory (which cannot fail). Returns the status of the open.
int OPENMESSAGEFILE(Model m, const std::string& DIRPREFIX);

// Opens a model's input file NAME on UNIT for reading (it must exist);
// returns the status of the open.
int OPENINPUTFILE(int64 UNIT, const std::string& NAME);

// Before model m's stop: where its message stands. With the message in its
// named file (ERRUNIT is not standard output, nothing kept in memory), the
// model and the file (DIRPREFIX followed by its name) are named on the run's
// error unit (nUnitRunErr, where open) and on standard error, which would
// otherwise hold no word of the stop. A message on standard output stands
// where the user reads the run's output; one kept in memory is shown by the
// run that keeps it.
void TELLMESSAGEFILE(Model m, int64 ERRUNIT, const std::string& DIRPREFIX);

// The closing block of a web page after a message that ends the run, on UNIT;
// with INVITECONTACT a line asks the user to get in touch when the cause is
// unclear.
void WRITEWEBCLOSINGBLOCK(int64 UNIT, bool INVITECONTACT);

// The message a model wrote to its file before it ended the run.
struct StopMessage {
  std::string_view model;          // as kMessageFiles names it
  std::vector<std::string> lines;  // without trailing blanks, from the first line that is not empty
  int status = 0;                  // > 0: the file could not be read back whole (the lines are what was read)
};

// The messages of the models whose message files are open, each read back
// from its start and the file closed: a model writes to its file only to end
// the run, so an empty file is a model that did not, and at most one model
// has a message. A file that cannot be read back is listed with the status
// of the failure, never taken for one without a message.
std::vector<StopMessage> STOPMESSAGES();

}  // namespace MODEL_FILES
