#include "screenfile/file_output.h"

#include "platform/dos/dos_files.h"
#include "platform/pc/console.h"

FileWriteResult WriteFileBytes(std::string_view name, std::string_view bytes) {
  DosFile file;
  file.Assign(name);
  if (int error = file.Rewrite(1)) {
    file.IoResult();
    return {FileWriteResult::Step::Create, error};
  }
  file.Write(bytes);
  // A failed write is still pending: the close then writes nothing more and reports it.
  int error = file.Close();
  file.IoResult();
  if (error != 0) return {FileWriteResult::Step::Write, error};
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
  RingForFailure(result);
  return result;
}
