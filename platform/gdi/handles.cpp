// The one table of GDI objects. A handle is (type << 28) | (generation <<
// 16) | (slot + 1): a freed slot changes generation, so stale handles and
// handles of another type resolve to nothing.
#include "gdi/gdi_internal.h"

namespace gdi {
namespace {

struct Slot {
    ObjType type = ObjType::None;
    uint32_t nGeneration = 1;
    bool bStock = false;
    std::variant<DcObj, BitmapObj, FontObj, PenObj, BrushObj> obj;
};

struct Table {
    // Slots are held by pointer so that growing the vector moves none of them: a DcObj* or
    // BitmapObj* got earlier stays valid until its own object is freed.
    std::vector<std::unique_ptr<Slot>> aSlots;
    // Slot numbers as handles carry them, index + 1; the last one freed is reused first.
    std::vector<uint32_t> aFree;
};

// Never destroyed: objects may outlive static destruction at exit.
Table& TheTable() {
    static Table& t = *new Table;
    return t;
}

// Slot numbers fill the low 16 bits and 0 is kept out, so that a null handle names no slot.
constexpr uint32_t kMaxSlots = 0xFFFF;

// Passing ObjType::None as want accepts a handle of whatever type; the tag must still match the
// slot's.
Slot* Resolve(const void* h, ObjType want) {
    uintptr_t v = (uintptr_t)h;
    if (v == 0 || (v >> 32) != 0) return nullptr;
    ObjType type = (ObjType)((v >> 28) & 0xF);
    uint32_t nGen = (uint32_t)((v >> 16) & 0xFFF);
    uint32_t nSlot = (uint32_t)(v & 0xFFFF);
    if (nSlot == 0 || (want != ObjType::None && type != want)) return nullptr;
    Table& t = TheTable();
    if (nSlot > t.aSlots.size()) return nullptr;
    Slot* s = t.aSlots[nSlot - 1].get();
    if (s->type != type || (s->nGeneration & 0xFFF) != nGen) return nullptr;
    return s;
}

template <class T>
T* Get(const void* h, ObjType type) {
    // The variant is checked as well as the tag, since NewObject stores both as given without
    // comparing them.
    Slot* s = Resolve(h, type);
    return s ? std::get_if<T>(&s->obj) : nullptr;
}

}  // namespace

void* NewObject(ObjType type, std::variant<DcObj, BitmapObj, FontObj, PenObj, BrushObj> obj, bool bStock) {
    Table& t = TheTable();
    uint32_t nSlot;
    if (!t.aFree.empty()) {
        nSlot = t.aFree.back();
        t.aFree.pop_back();
    } else {
        if (t.aSlots.size() >= kMaxSlots) return nullptr;
        t.aSlots.push_back(std::make_unique<Slot>());
        nSlot = (uint32_t)t.aSlots.size();
    }
    Slot* s = t.aSlots[nSlot - 1].get();
    s->type = type;
    s->bStock = bStock;
    s->obj = std::move(obj);
    // The first bitmap in a fresh table gets 0x20010001: type 2, generation 1, slot 1. Once it is
    // freed, a pen reusing the slot gets 0x40020001.
    return (void*)(((uintptr_t)type << 28) | ((uintptr_t)(s->nGeneration & 0xFFF) << 16) | nSlot);
}

ObjType TypeOf(const void* h) {
    Slot* s = Resolve(h, ObjType::None);
    return s ? s->type : ObjType::None;
}

bool IsStock(const void* h) {
    Slot* s = Resolve(h, ObjType::None);
    return s && s->bStock;
}

void FreeObject(void* h) {
    Slot* s = Resolve(h, ObjType::None);
    if (!s || s->bStock) return;
    s->type = ObjType::None;
    // Releases the old object's pixel buffers or font reference now, not when the slot is reused.
    s->obj = BrushObj{};
    s->nGeneration = (s->nGeneration + 1) & 0xFFF;
    // Generations run from 1 to 0xFFF and wrap past 0.
    if (s->nGeneration == 0) s->nGeneration = 1;
    TheTable().aFree.push_back((uint32_t)((uintptr_t)h & 0xFFFF));
}

DcObj* GetDc(HDC h) { return Get<DcObj>(h, ObjType::Dc); }
BitmapObj* GetBitmap(HBITMAP h) { return Get<BitmapObj>(h, ObjType::Bitmap); }
FontObj* GetFontObj(HFONT h) { return Get<FontObj>(h, ObjType::Font); }
PenObj* GetPen(HPEN h) { return Get<PenObj>(h, ObjType::Pen); }
BrushObj* GetBrush(HBRUSH h) { return Get<BrushObj>(h, ObjType::Brush); }

}  // namespace gdi
