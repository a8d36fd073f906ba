// SetupIterateCabinetW over libmspack's cabinet reader.
#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/host/paths.h"
#include "platform/lasterror.h"
#include "platform/setupapi.h"

namespace {

std::u16string NameOf(const mscabd_file& file) {
  const UINT cp = (file.attribs & MSCAB_ATTRIB_UTF_NAME) ? CP_UTF8 : CP_OEMCP;
  const int n = MultiByteToWideChar(cp, 0, file.filename, -1, nullptr, 0);
  std::u16string out(n > 0 ? static_cast<size_t>(n) : 1, u'\0');
  if (n > 0) MultiByteToWideChar(cp, 0, file.filename, -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

class Decompressor {
 public:
  Decompressor() : cabd_(mspack_create_cab_decompressor(nullptr)) {}
  ~Decompressor() {
    if (cab_) cabd_->close(cabd_, cab_);
    if (cabd_) mspack_destroy_cab_decompressor(cabd_);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  mscabd_cabinet* Open(const std::string& path) {
    return cabd_ ? (cab_ = cabd_->open(cabd_, const_cast<char*>(path.c_str()))) : nullptr;
  }
  // Extracts under a fresh name in the target's folder, then renames it into place.
  DWORD Extract(mscabd_file* file, const std::string& target) {
    const size_t slash = target.rfind('/');
    std::string fresh = (slash == std::string::npos ? std::string(".") : target.substr(0, slash)) + "/.kvcab-XXXXXX";
    const int fd = ::mkstemp(fresh.data());
    if (fd < 0) return ERROR_WRITE_FAULT;
    ::close(fd);
    if (cabd_->extract(cabd_, file, fresh.c_str()) != MSPACK_ERR_OK) {
      ::unlink(fresh.c_str());
      return ERROR_INVALID_DATA;
    }
    ::chmod(fresh.c_str(), 0644);
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
      ::unlink(fresh.c_str());
      return ERROR_WRITE_FAULT;
    }
    return NO_ERROR;
  }

 private:
  mscab_decompressor* cabd_;
  mscabd_cabinet* cab_ = nullptr;
};

}  // namespace

BOOL WINAPI SetupIterateCabinetW(PCWSTR CabinetFile, DWORD, PSP_FILE_CALLBACK_W MsgHandler, PVOID Context) {
  if (!CabinetFile || !MsgHandler) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string host = kv::host::ToHostPath(CabinetFile);
  struct stat st {};
  if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  Decompressor decompressor;
  mscabd_cabinet* cab = decompressor.Open(host);
  if (!cab) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  std::u16string path(CabinetFile);
  const size_t cut = path.find_last_of(u"\\/");
  std::u16string folder = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
  std::u16string file = cut == std::u16string::npos ? path : path.substr(cut + 1);
  std::u16string disk;
  CABINET_INFO_W info{folder.c_str(), file.c_str(), disk.c_str(), static_cast<USHORT>(cab->set_id),
                      static_cast<USHORT>(cab->set_index)};
  if (UINT rc = MsgHandler(Context, SPFILENOTIFY_CABINETINFO, reinterpret_cast<UINT_PTR>(&info), 0); rc != NO_ERROR) {
    SetLastError(rc);
    return FALSE;
  }
  for (mscabd_file* f = cab->files; f; f = f->next) {
    const std::u16string name = NameOf(*f);
    FILE_IN_CABINET_INFO_W in{};
    in.NameInCabinet = name.c_str();
    in.FileSize = f->length;
    in.DosDate = static_cast<WORD>(((f->date_y - 1980) << 9) | (f->date_m << 5) | f->date_d);
    in.DosTime = static_cast<WORD>((f->time_h << 11) | (f->time_m << 5) | (f->time_s / 2));
    in.DosAttribs = static_cast<WORD>(f->attribs & 0x7F);
    const UINT op = MsgHandler(Context, SPFILENOTIFY_FILEINCABINET, reinterpret_cast<UINT_PTR>(&in),
                               reinterpret_cast<UINT_PTR>(CabinetFile));
    if (op == FILEOP_ABORT) {
      SetLastError(in.Win32Error ? in.Win32Error : ERROR_CANCELLED);
      return FALSE;
    }
    if (op != FILEOP_DOIT) continue;
    in.FullTargetName[MAX_PATH - 1] = 0;
    const std::string target = kv::host::ToHostPath(in.FullTargetName);
    FILEPATHS_W paths{in.FullTargetName, name.c_str(),
                      static_cast<UINT>(target.empty() ? ERROR_INVALID_NAME : decompressor.Extract(f, target)), 0};
    if (UINT rc = MsgHandler(Context, SPFILENOTIFY_FILEEXTRACTED, reinterpret_cast<UINT_PTR>(&paths), 0);
        rc != NO_ERROR) {
      SetLastError(rc);
      return FALSE;
    }
  }
  return TRUE;
}
