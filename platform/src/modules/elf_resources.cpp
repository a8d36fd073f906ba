#include "elf_resources.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace kv::modules {
namespace {

class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
      size_ = static_cast<uint64_t>(st.st_size);
    } else if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
      directory_ = true;
    }
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool ok() const { return fd_ >= 0; }
  bool not_regular() const { return directory_; }
  uint64_t size() const { return size_; }

  bool Read(uint64_t offset, void* out, uint64_t n) const {
    if (offset > size_ || n > size_ - offset) return false;
    auto* p = static_cast<uint8_t*>(out);
    while (n > 0) {
      const ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
      if (got <= 0) return false;
      p += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<uint64_t>(got);
    }
    return true;
  }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  bool directory_ = false;
};

}  // namespace

FileResources ReadFileResources(const std::string& host_path, std::vector<uint8_t>& out) {
  out.clear();
  File file(host_path);
  if (!file.ok()) return file.not_regular() ? FileResources::kBadFormat : FileResources::kNotFound;

  Elf64_Ehdr eh;
  if (!file.Read(0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
      (eh.e_type != ET_DYN && eh.e_type != ET_EXEC)) {
    return FileResources::kBadFormat;
  }
  if (eh.e_shnum == 0) return FileResources::kNoResources;
  if (eh.e_shentsize != sizeof(Elf64_Shdr)) return FileResources::kBadFormat;
  const uint64_t table_size = uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr);
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  if (!file.Read(eh.e_shoff, sections.data(), table_size)) return FileResources::kBadFormat;

  for (const auto& symtab : sections) {
    if (symtab.sh_type != SHT_DYNSYM) continue;
    if (symtab.sh_entsize != sizeof(Elf64_Sym) || symtab.sh_link >= sections.size()) {
      return FileResources::kBadFormat;
    }
    const Elf64_Shdr& strtab = sections[symtab.sh_link];
    if (symtab.sh_size > file.size() || strtab.sh_size > file.size()) return FileResources::kBadFormat;
    std::vector<Elf64_Sym> symbols(symtab.sh_size / sizeof(Elf64_Sym));
    std::vector<char> names(strtab.sh_size);
    if (!file.Read(symtab.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
        !file.Read(strtab.sh_offset, names.data(), names.size())) {
      return FileResources::kBadFormat;
    }
    const Elf64_Sym* begin = nullptr;
    const Elf64_Sym* end = nullptr;
    for (const auto& sym : symbols) {
      if (sym.st_shndx == SHN_UNDEF || sym.st_shndx >= sections.size() || sym.st_name >= names.size()) continue;
      const char* name = names.data() + sym.st_name;
      const size_t room = names.size() - sym.st_name;
      if (strnlen(name, room) == room) continue;
      if (std::strcmp(name, kResourcesSymbol) == 0) begin = &sym;
      if (std::strcmp(name, kResourcesEndSymbol) == 0) end = &sym;
    }
    if (!begin || !end) return FileResources::kNoResources;
    if (begin->st_shndx != end->st_shndx) return FileResources::kBadFormat;
    const Elf64_Shdr& sec = sections[begin->st_shndx];
    if (sec.sh_type == SHT_NOBITS || begin->st_value < sec.sh_addr || end->st_value < begin->st_value ||
        end->st_value - sec.sh_addr > sec.sh_size) {
      return FileResources::kBadFormat;
    }
    const uint64_t offset = sec.sh_offset + (begin->st_value - sec.sh_addr);
    const uint64_t size = end->st_value - begin->st_value;
    if (size > file.size()) return FileResources::kBadFormat;
    out.resize(size);
    if (!file.Read(offset, out.data(), size)) {
      out.clear();
      return FileResources::kBadFormat;
    }
    return FileResources::kOk;
  }
  return FileResources::kNoResources;
}

}  // namespace kv::modules
