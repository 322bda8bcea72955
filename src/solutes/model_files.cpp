/*
 * Opens the models' message and input files through the unit layer, says where a stopping model
 * left its message, writes the web page's closing block, and reads every open message file back.
 * OPENMESSAGEFILE chooses between a named file and an in-memory scratch unit by lInMemory, so that
 * flag must be set before a model's first open. TELLMESSAGEFILE stays silent under the same flag.
 * STOPMESSAGES reads back and closes whatever message units are still open.
 */
#include "solutes/model_files.h"

#include "platform/fformat.h"
#include "platform/ftext.h"
#include "platform/funits.h"

namespace MODEL_FILES {

int OPENMESSAGEFILE(Model m, const std::string& DIRPREFIX) {
  const MessageFile& f = kMessageFiles[static_cast<std::size_t>(m)];
  fort::units::OpenOptions how;
  // A scratch unit takes no name, so DIRPREFIX is not used and no folder is needed.
  if (lInMemory) {
    how.status = fort::units::Status::Scratch;
    return fort::units::open(f.unit, "", how);
  }
  // Replace creates the file or empties an existing one, so an earlier run's message is never read
  // back as this run's.
  how.status = fort::units::Status::Replace;
  how.action = fort::units::Action::Write;
  return fort::units::open(f.unit, DIRPREFIX + std::string(f.name), how);
}

int OPENINPUTFILE(int64 UNIT, const std::string& NAME) {
  fort::units::OpenOptions how;
  how.status = fort::units::Status::Old;
  how.action = fort::units::Action::Read;
  return fort::units::open(UNIT, NAME, how);
}

void TELLMESSAGEFILE(Model m, int64 ERRUNIT, const std::string& DIRPREFIX) {
  if (ERRUNIT == fort::units::kStdOut || lInMemory) return;
  const MessageFile& f = kMessageFiles[static_cast<std::size_t>(m)];
  const std::string file = DIRPREFIX + std::string(f.name);
  constexpr const char* kNote = "(1X,'Error - ',A,' of the organic compounds ended the run:',/,1X,"
                                "'its message is in the file ',A,'.')";
  // The note goes to the run's error unit only when it is set, open and not the model's own
  // message unit. A blank record first separates the note from what that unit already holds.
  if (nUnitRunErr > 0 && nUnitRunErr != ERRUNIT && fort::units::is_open(nUnitRunErr)) {
    fort::write(nUnitRunErr, "()");
    fort::write(nUnitRunErr, kNote, f.model, file);
  }
  fort::write(fort::units::kStdErr, kNote, f.model, file);
}

void WRITEWEBCLOSINGBLOCK(int64 UNIT, bool INVITECONTACT) {
  fort::write(UNIT,
              "(1X,'</pre>',/,"
              "1X,'<p><strong>Comment:</strong> the error above is serious enough to end the calculation. ',"
              "'It is usually caused by invalid input: a charge imbalance, a temperature or relative ',"
              "'humidity out of range, or a parametric range that leaves the valid region.</p>',/,"
              "1X,'<p>Please go back, correct the data and run the model again.</p>')");
  if (INVITECONTACT) fort::write(UNIT, "(1X,'<p>If the cause is unclear, please get in touch.</p>')");
  fort::write(UNIT, "(1X,'</body></html>')");
}

std::vector<StopMessage> STOPMESSAGES() {
  std::vector<StopMessage> messages;
  for (const MessageFile& f : kMessageFiles) {
    if (!fort::units::is_open(f.unit)) continue;
    // The rewind's status starts the loop: a failed rewind reads no lines but keeps a positive
    // status, so that model is still listed.
    StopMessage m{f.model, {}, fort::units::rewind(f.unit)};
    std::string line;
    while (m.status == fort::units::kOk) {
      const int st = fort::units::read_record(f.unit, line);
      if (st == fort::units::kOk) {
        // Blank lines before the first text are dropped; blank lines after it are kept, so the
        // message keeps its own spacing.
        if (!m.lines.empty() || !fort::trim(line).empty()) m.lines.emplace_back(fort::trim(line));
      } else if (st != fort::units::kEnd) {
        m.status = st;
      } else {
        break;
      }
    }
    fort::units::close(f.unit);
    // A file with no text and no read failure belongs to a model that did not end the run, so it
    // is left out.
    if (!m.lines.empty() || m.status > 0) messages.push_back(std::move(m));
  }
  return messages;
}

}  // namespace MODEL_FILES
