#include "web/buffers_routines.h"

#include "common/general_routines.h"

namespace BUFFERS_ROUTINES {

void CREATEBUFFERS(int64) { GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "CreateBuffers"); }
void REMOVEBUFFERS() { GENERAL_ROUTINES::STOP_NOT_BUILT("the web front end", "RemoveBuffers"); }

}  // namespace BUFFERS_ROUTINES
