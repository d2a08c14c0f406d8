// The registered resource tables and the loading of bitmaps, strings and dialog templates (those
// of platform/resources.h), and the look-ups of the layer's own files.
#include "platform/core/resource_tables.h"

#include "platform/dib_file.h"
#include "platform/gdi.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Held for every access to Tables(), by registration as well as by look-ups, so a table may be
// added while other threads search.
std::mutex tablesLock;
// The vector is built on the first call, so a registration made while another file's statics are
// being initialised finds it ready.
std::vector<ResourceTable>& Tables() {
    static std::vector<ResourceTable> tables;
    return tables;
}

// A number's resource, searching the newest table first.
template <typename Entry, typename Select, typename Match>
const Entry* FindEntry(Select select, Match match) {
    std::lock_guard<std::mutex> guard(tablesLock);
    const auto& tables = Tables();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        auto [entries, count] = select(*table);
        for (SIZE_T index = 0; index < count; ++index) {
            if (match(entries[index])) {
                // The address lies in the array the table refers to, not in the vector, so it
                // stays good after the lock is released and when the vector grows.
                return &entries[index];
            }
        }
    }
    return nullptr;
}

// Keeps the low 16 bits of the pointer value: 0x65 gives 101. Callers test IS_INTRESOURCE first,
// since a real string address would be cut down to some unrelated number.
WORD NumberOf(LPCSTR name) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

} // namespace

void RegisterResourceTable(const ResourceTable& table) {
    std::lock_guard<std::mutex> guard(tablesLock);
    // Copies the table's pointers and counts only; the arrays behind them must outlive every
    // look-up and every result handed out.
    Tables().push_back(table);
}

const BinaryResource* FindBinaryResource(LPCSTR name, bool icon) {
    // Resources are found by number only, so a textual name yields none. Null has its own test
    // because its value, 0, would otherwise pass as a number.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    WORD number = NumberOf(name);
    return FindEntry<BinaryResource>(
        [icon](const ResourceTable& table) {
            return icon ? std::pair{table.icons, table.iconCount}
                        : std::pair{table.bitmaps, table.bitmapCount};
        },
        [number](const BinaryResource& entry) { return entry.identifier == number; });
}

HBITMAP LoadBitmapA(HINSTANCE /*instance*/, LPCSTR name) {
    const BinaryResource* resource = FindBinaryResource(name, false);
    if (resource == nullptr) {
        return nullptr;
    }
    DibImage image;
    if (!DecodeBitmapFile(resource->bytes, resource->length, image)) {
        return nullptr;
    }
    // The decoded image is destroyed on return, so the bitmap must not depend on its pixels
    // afterwards.
    return CreateBitmap(image.width, image.height, 1, 32, image.pixels.data());
}

int LoadStringA(HINSTANCE /*instance*/, UINT identifier, LPSTR buffer, int bufferMax) {
    // Without room even for the terminator the buffer is left untouched; a missing string, by
    // contrast, leaves it empty.
    if (buffer == nullptr || bufferMax <= 0) {
        return 0;
    }
    const StringResource* found = FindEntry<StringResource>(
        [](const ResourceTable& table) {
            return std::pair{table.strings, table.stringCount};
        },
        [identifier](const StringResource& entry) { return entry.identifier == identifier; });
    if (found == nullptr || found->text == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    // One place is kept for the terminator: "Options" with bufferMax 5 is cut to "Opti" and
    // returns 4.
    std::size_t length =
        std::min(std::strlen(found->text), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, found->text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

const MenuResource* FindMenuResource(LPCSTR name) {
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    WORD number = NumberOf(name);
    return FindEntry<MenuResource>(
        [](const ResourceTable& table) {
            return std::pair{table.menus, table.menuCount};
        },
        [number](const MenuResource& entry) { return entry.identifier == number; });
}

const DialogTemplate* FindDialogTemplate(LPCSTR name) {
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    WORD number = NumberOf(name);
    return FindEntry<DialogTemplate>(
        [](const ResourceTable& table) {
            return std::pair{table.dialogs, table.dialogCount};
        },
        [number](const DialogTemplate& entry) { return entry.identifier == number; });
}
