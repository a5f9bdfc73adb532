/*
 * Resolves a style's look through its parent chain and compares, flattens and merges whole styles.
 * A getter reads from the nearest style whose mask holds the attribute's bit, or falls back to its
 * own field and reports it as not set. The whole-style operations walk one table of rules, so an
 * attribute without a row there would be skipped; tag ids are handled apart. The walks end only
 * because SetParent and ResolveFrom keep the chain free of loops.
 */
#include "media/KTRichTextStyle.h"

#include <algorithm>

namespace {

using Style = KTRichTextStyle;

// One attribute of the mask: whether two styles read it as the same value,
// and how a style takes the value another reads it as.
struct AttributeRule {
    uint32_t bit;
    bool (*same)(const Style& a, const Style& b);
    void (*take)(Style& to, const Style& from);
};

// Compares values only, not whether they are set: bold switched off matches bold left unset on a
// fresh style.
template <auto Getter>
bool Same(const Style& a, const Style& b) {
    return (a.*Getter)().value == (b.*Getter)().value;
}

// Every attribute but the tag ids, which are sets and join rather than
// compare; the setter also sets the mask bit, which the caller corrects.
const AttributeRule attributeRules[] = {
    {Style::Bold, Same<&Style::GetBold>, [](Style& to, const Style& from) { to.SetBold(from.GetBold().value); }},
    {Style::Italic, Same<&Style::GetItalic>,
     [](Style& to, const Style& from) { to.SetItalic(from.GetItalic().value); }},
    {Style::Underline, Same<&Style::GetUnderline>,
     [](Style& to, const Style& from) { to.SetUnderline(from.GetUnderline().value); }},
    {Style::Subscript, Same<&Style::GetSubscript>,
     [](Style& to, const Style& from) { to.SetSubscript(from.GetSubscript().value); }},
    {Style::Superscript, Same<&Style::GetSuperscript>,
     [](Style& to, const Style& from) { to.SetSuperscript(from.GetSuperscript().value); }},
    {Style::FontName, Same<&Style::GetFontName>,
     [](Style& to, const Style& from) { to.SetFontName(from.GetFontName().value); }},
    {Style::FontSize, Same<&Style::GetFontSize>,
     [](Style& to, const Style& from) { to.SetFontSize(from.GetFontSize().value); }},
    {Style::TextColour, Same<&Style::GetTextColour>,
     [](Style& to, const Style& from) { to.SetTextColour(from.GetTextColour().value); }},
    {Style::Background, Same<&Style::GetBackground>,
     [](Style& to, const Style& from) {
         const Style::Fill fill = from.GetBackground().value;
         to.SetBackground(fill.colour, fill.none);
     }},
    {Style::Shadow, Same<&Style::GetShadow>,
     [](Style& to, const Style& from) {
         const Style::Fill fill = from.GetShadow().value;
         to.SetShadow(fill.colour, fill.none);
     }},
    {Style::Alignment, Same<&Style::GetAlignment>,
     [](Style& to, const Style& from) { to.SetAlignment(from.GetAlignment().value); }},
    {Style::LineSpacing, Same<&Style::GetLineSpacing>,
     [](Style& to, const Style& from) { to.SetLineSpacing(from.GetLineSpacing().value); }},
    {Style::LeftIndent, Same<&Style::GetLeftIndent>,
     [](Style& to, const Style& from) { to.SetLeftIndent(from.GetLeftIndent().value); }},
    {Style::RightIndent, Same<&Style::GetRightIndent>,
     [](Style& to, const Style& from) { to.SetRightIndent(from.GetRightIndent().value); }},
    {Style::FirstLineIndent, Same<&Style::GetFirstLineIndent>,
     [](Style& to, const Style& from) { to.SetFirstLineIndent(from.GetFirstLineIndent().value); }},
    {Style::Bullet, Same<&Style::GetBullet>,
     [](Style& to, const Style& from) { to.SetBullet(from.GetBullet().value); }},
    {Style::TabStops, Same<&Style::GetTabStops>,
     [](Style& to, const Style& from) { to.SetTabStops(from.GetTabStops().value); }},
};

} // namespace

KTRichTextStyle::KTRichTextStyle(bool full) : mask(full ? uint32_t(AllAttributes) : 0u) {}

// Null detaches the style. The walk starts at the new parent itself, so a style cannot be its own
// parent; if A has parent B, B.SetParent(A) meets B and silently keeps B's old parent.
void KTRichTextStyle::SetParent(const KTRichTextStyle* newParent) {
    for (const KTRichTextStyle* s = newParent; s; s = s->parent)
        if (s == this)
            return;
    parent = newParent;
}

const KTRichTextStyle& KTRichTextStyle::GetRoot() const {
    const KTRichTextStyle* root = this;
    while (root->parent)
        root = root->parent;
    return *root;
}

// The nearest style wins: with bold off in the child and on in its parent, the child is returned
// and bold reads off.
const KTRichTextStyle* KTRichTextStyle::Holder(uint32_t bit) const {
    for (const KTRichTextStyle* s = this; s; s = s->parent)
        if (s->mask & bit)
            return s;
    return nullptr;
}

KTRichTextStyle::Setting<bool> KTRichTextStyle::GetSwitch(uint32_t bit, uint32_t valueBit) const {
    const KTRichTextStyle* holder = Holder(bit);
    return {holder != nullptr, ((holder ? holder : this)->values & valueBit) != 0};
}

// Colour and none flag come from the same style, so a child's colour is not paired with its
// parent's flag.
KTRichTextStyle::Setting<KTRichTextStyle::Fill> KTRichTextStyle::GetFill(uint32_t bit, uint32_t noneBit,
                                                                       uint32_t KTRichTextStyle::*colour) const {
    const KTRichTextStyle& from = Holder(bit) ? *Holder(bit) : *this;
    return {Holder(bit) != nullptr, Fill{from.*colour, (from.values & noneBit) != 0}};
}

KTRichTextStyle::Setting<const KTString&> KTRichTextStyle::GetFontName() const {
    const KTRichTextStyle* holder = Holder(FontName);
    return {holder != nullptr, (holder ? holder : this)->fontName};
}

KTRichTextStyle::Setting<const KTRichTextStyle::TabStopList&> KTRichTextStyle::GetTabStops() const {
    const KTRichTextStyle* holder = Holder(TabStops);
    return {holder != nullptr, (holder ? holder : this)->tabStops};
}

KTRichTextStyle::Setting<KTRichTextTagIdList> KTRichTextStyle::GetTagIds() const {
    // A set but empty list hides the ancestors' ids, as the replace bit does. Only this style's
    // own marks are tested; an ancestor's do not stop the union below, where a child with 3 and a
    // parent with 7 give both.
    if ((mask & TagIds && tagIds.GetCount() == 0) || mask & ReplaceTagIds)
        return {(mask & TagIds) != 0, tagIds};
    Setting<KTRichTextTagIdList> result{false, {}};
    for (const KTRichTextStyle* s = this; s; s = s->parent) {
        if (s->mask & TagIds) {
            result.isSet = true;
            result.value.Union(s->tagIds);
        }
    }
    if (!result.isSet)
        result.value = tagIds;
    return result;
}

// The mask bit is set for off as well, which lets a child switch off what its parent switches on.
void KTRichTextStyle::SetSwitch(uint32_t bit, uint32_t valueBit, bool on) {
    mask |= bit;
    values = on ? values | valueBit : values & ~valueBit;
}

// One constant serves both words because the five switches use the same bits in each: 0x1F is
// added to the mask and cleared from the values, leaving the fill and bullet flags.
void KTRichTextStyle::SetPlain() {
    mask |= SwitchAttributes;
    values &= ~SwitchAttributes;
}

void KTRichTextStyle::SetBackground(uint32_t colour, bool none) {
    backgroundColour = colour;
    SetSwitch(Background, NoBackground, none);
}

void KTRichTextStyle::SetShadow(uint32_t colour, bool none) {
    shadowColour = colour;
    SetSwitch(Shadow, NoShadow, none);
}

void KTRichTextStyle::SetReplaceTagIds(bool on) {
    mask = on ? mask | ReplaceTagIds : mask & ~ReplaceTagIds;
}

// Relies on ascending order, which SetTabStops does not enforce. Adding 20 to 10, 20, 30 puts it
// at index 1. Setting the bit hides stops inherited from the parent; they are not copied in.
void KTRichTextStyle::AddTabStop(const TabStop& stop) {
    const auto place = std::find_if(tabStops.begin(), tabStops.end(),
                                    [&](const TabStop& held) { return held.position >= stop.position; });
    tabStops.insert(place, stop);
    mask |= TabStops;
}

// Built apart and then taken, since the other's chain may pass through this
// style (a default style given a look over itself).
void KTRichTextStyle::ResolveFrom(const KTRichTextStyle& other) {
    KTRichTextStyle resolved;
    resolved.name = name;
    resolved.values = 0;
    for (const AttributeRule& rule : attributeRules) {
        // The setter marks the attribute as set, so the bit is cleared again where no style of the
        // other's chain holds it; the value stays behind as the fallback and reads the same.
        rule.take(resolved, other);
        if (!other.Holder(rule.bit))
            resolved.mask &= ~rule.bit;
    }
    const Setting<KTRichTextTagIdList> ids = other.GetTagIds();
    resolved.tagIds = ids.value;
    if (ids.isSet)
        resolved.mask |= TagIds;
    const KTRichTextStyle& root = other.GetRoot();
    // Only the root is linked, since GetStyleName reads its name; the looks of the styles between
    // are already folded in.
    if (!root.name.IsEmpty() && &root != &other)
        resolved.parent = &root;
    *this = resolved;
    // A style never becomes its own ancestor.
    if (parent == this)
        parent = nullptr;
}

void KTRichTextStyle::Intersect(const KTRichTextStyle& other) {
    // An attribute that only one of the two sets is left as it is. Sizes 12 and 14 differ, so this
    // style's size bit is cleared, though its field is not.
    for (const AttributeRule& rule : attributeRules)
        if (Holder(rule.bit) && other.Holder(rule.bit) && !rule.same(*this, other))
            mask &= ~rule.bit;
    const Setting<KTRichTextTagIdList> otherIds = other.GetTagIds();
    if (GetTagIds().value != otherIds.value) {
        KTRichTextTagIdList joined = GetTagIds().value;
        joined.Union(otherIds.value);
        SetTagIds(joined);
    }
}

bool KTRichTextStyle::StyleEquals(const KTRichTextStyle& other) const {
    // Bold unset and bold set to off differ here though both read false. Two unset attributes must
    // still match in their fallback values.
    for (const AttributeRule& rule : attributeRules)
        if ((Holder(rule.bit) != nullptr) != (other.Holder(rule.bit) != nullptr) || !rule.same(*this, other))
            return false;
    const Setting<KTRichTextTagIdList> ids = GetTagIds();
    const Setting<KTRichTextTagIdList> otherIds = other.GetTagIds();
    if (ids.isSet != otherIds.isSet || ids.value != otherIds.value)
        return false;
    const KTString& rootName = GetStyleName();
    const KTString& otherRootName = other.GetStyleName();
    // An empty name matches any, so equality does not carry over: A equals unnamed and unnamed
    // equals B, yet A and B differ.
    return rootName.IsEmpty() || otherRootName.IsEmpty() || rootName == otherRootName;
}

bool KTRichTextStyle::ParagraphEquals(const KTRichTextStyle& other) const {
    // Whether a value is set is ignored: an unset indent that reads 0 equals one set to 0.
    for (const AttributeRule& rule : attributeRules)
        if (rule.bit & ParagraphAttributes && !rule.same(*this, other))
            return false;
    return true;
}

void KTRichTextStyle::TakeParagraphFrom(const KTRichTextStyle& other) {
    // Each paragraph bit ends up set, even where the other leaves it unset, so this style's parent
    // no longer supplies those values.
    for (const AttributeRule& rule : attributeRules)
        if (rule.bit & ParagraphAttributes)
            rule.take(*this, other);
}
