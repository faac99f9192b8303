/*
 * Writes a backtrace as lines of module name plus offset, in a form usable from a signal handler.
 * RecordModules runs ahead of time and stores the address range of each loaded module in a fixed
 * table. Write then walks the stack and looks every address up in that table, using only stack
 * buffers and write(2). Modules loaded after the last RecordModules call are not in the table, so
 * their frames appear as "unknown".
 */
#include "sdk/CrashStack.h"

#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace sdk {

namespace {

constexpr int MAX_MODULES = 128;
constexpr int MAX_FRAMES = 64;
constexpr std::size_t NAME_CAPACITY = 64;

struct Module {
    std::uintptr_t start = 0;
    // Exclusive: the first address past the module's highest segment.
    std::uintptr_t end = 0;
    std::uintptr_t bias = 0;  // what the module's own addresses are shifted by
    char name[NAME_CAPACITY] = {};
};

struct ModuleTable {
    Module modules[MAX_MODULES];
    int count = 0;
};

// Two tables, so a handler that runs while a new one is being recorded reads a whole one.
ModuleTable tables[2];
// Index of the table to read; RecordModules fills the other one and then switches.
volatile int currentTable = 0;
char programName[NAME_CAPACITY] = "program";

void CopyBaseName(const char* path, char (&into)[NAME_CAPACITY]) {
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    std::strncpy(into, base, NAME_CAPACITY - 1);
    into[NAME_CAPACITY - 1] = '\0';
}

// Callback of dl_iterate_phdr, where a non-zero result ends the iteration; that is how a full
// table stops it.
int NoteModule(dl_phdr_info* info, std::size_t, void* data) {
    ModuleTable& table = *static_cast<ModuleTable*>(data);
    if (table.count == MAX_MODULES) return 1;
    Module& module = table.modules[table.count];
    // Starting from the extremes lets the first loadable segment set both ends, and later ones
    // only widen the range.
    module.start = UINTPTR_MAX;
    module.end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        const std::uintptr_t from = info->dlpi_addr + header.p_vaddr;
        if (from < module.start) module.start = from;
        if (from + header.p_memsz > module.end) module.end = from + header.p_memsz;
    }
    // No loadable segment was found. The count has not moved, so the next module reuses this slot.
    if (module.end == 0) return 0;
    module.bias = info->dlpi_addr;
    // The program itself has no name here; the kernel's vdso names itself without a folder.
    if (info->dlpi_name && *info->dlpi_name)
        CopyBaseName(info->dlpi_name, module.name);
    else
        std::memcpy(module.name, programName, NAME_CAPACITY);
    ++table.count;
    return 0;
}

// Appends `value` in hexadecimal (with 0x) or decimal to `line` at `at`.
std::size_t AppendNumber(char* line, std::size_t at, std::uintptr_t value, bool hex) {
    // Room for the 20 decimal digits of the largest 64-bit value. The loop runs at least once, so
    // 0 is written as "0"; 255 in hexadecimal becomes "0xff".
    char digits[24];
    int n = 0;
    const unsigned base = hex ? 16 : 10;
    do {
        digits[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value > 0);
    if (hex) {
        line[at++] = '0';
        line[at++] = 'x';
    }
    while (n > 0) line[at++] = digits[--n];
    return at;
}

struct Walk {
    int fd = -1;
    int frame = 0;
    const ModuleTable* table = nullptr;
};

_Unwind_Reason_Code WriteFrame(_Unwind_Context* context, void* data) {
    Walk& walk = *static_cast<Walk*>(data);
    // Caps the report at 64 frames, which also ends the walk on runaway recursion.
    if (walk.frame == MAX_FRAMES) return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    std::uintptr_t address = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (address == 0) return _URC_END_OF_STACK;
    // A return address points past its call; step back into the call so the line is the caller's.
    if (!beforeInstruction) --address;

    const Module* module = nullptr;
    for (int i = 0; i < walk.table->count && !module; ++i)
        if (address >= walk.table->modules[i].start && address < walk.table->modules[i].end)
            module = &walk.table->modules[i];

    // The 48 extra bytes cover the frame number, the separators and a 64-bit address in
    // hexadecimal; the name takes at most 63.
    char line[NAME_CAPACITY + 48];
    std::size_t at = 0;
    line[at++] = '#';
    at = AppendNumber(line, at, static_cast<std::uintptr_t>(walk.frame), false);
    line[at++] = ' ';
    const char* name = module ? module->name : "unknown";
    const std::size_t nameLength = std::strlen(name);
    std::memcpy(line + at, name, nameLength);
    at += nameLength;
    line[at++] = '+';
    // Subtracting the bias gives an offset that does not depend on where the module was loaded:
    // address 0x7f0000001234 with bias 0x7f0000000000 prints 0x1234. An unknown module gets the
    // raw address.
    at = AppendNumber(line, at, module ? address - module->bias : address, true);
    line[at++] = '\n';
    CrashStack::WriteAll(walk.fd, line, at);
    ++walk.frame;
    return _URC_NO_REASON;
}

_Unwind_Reason_Code CountFrame(_Unwind_Context*, void* data) {
    ++*static_cast<int*>(data);
    return _URC_NO_REASON;
}

}  // namespace

// Continues after partial writes and interrupted calls. Any other failure ends it silently, as a
// signal handler has nowhere to report it.
void CrashStack::WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void CrashStack::RecordModules() {
    char path[4096];
    // readlink adds no terminator, so one byte is kept free for it. If it fails, the name stays as
    // it was.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        CopyBaseName(path, programName);
    }
    const int next = 1 - currentTable;
    tables[next].count = 0;
    dl_iterate_phdr(NoteModule, &tables[next]);
    // Switched only once the table is complete, so a crash during recording still reads the
    // earlier one.
    currentTable = next;
    int frames = 0;
    // The frame count is not used. This trial walk lets the unwinder do any first-use set-up now
    // instead of inside a signal handler.
    _Unwind_Backtrace(CountFrame, &frames);
}

void CrashStack::Write(int fd) {
    Walk walk;
    walk.fd = fd;
    walk.table = &tables[currentTable];
    _Unwind_Backtrace(WriteFrame, &walk);
}

}  // namespace sdk
