/*
 * Puts bytes into a named file through ReplaceFileContent and turns the step that failed there
 * into a FileWriteResult with its error code; WriteFileBytes does this silently, while
 * SaveFileBytes also rings the bells before handing the same result back.
 */
#include "screenfile/file_output.h"

#include "platform/host/replace_file.h"
#include "platform/pc/console.h"

FileWriteResult WriteFileBytes(std::string_view name, std::string_view bytes) {
  const ReplaceResult r = ReplaceFileContent(name, bytes);
  switch (r.failed) {
    case ReplaceResult::Step::None: return {};
    case ReplaceResult::Step::Start: return {FileWriteResult::Step::Create, r.error};
    case ReplaceResult::Step::Write: return {FileWriteResult::Step::Write, r.error};
  }
  return {};
}

void RingForFailure(const FileWriteResult& result) {
  const int bells = result.failed == FileWriteResult::Step::Create ? 3
                    : result.failed == FileWriteResult::Step::Write ? 1
                                                                     : 0;
  for (int i = 0; i < bells; ++i) Bell();
}

FileWriteResult SaveFileBytes(std::string_view name, std::string_view bytes) {
  FileWriteResult result = WriteFileBytes(name, bytes);
  // Safe to call on success too: a result of None gives zero bells.
  RingForFailure(result);
  return result;
}
