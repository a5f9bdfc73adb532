#pragma once
#include <cstdint>
#include <vector>

#include "foundation/KTString.h"
#include "media/KTRichTextTagIdList.h"

class VRSCompiledFile;

// The look of a stretch of rich text. A style sets only the attributes of its
// mask; the others come from its parent chain, and where no style of the
// chain sets one, from the style's own field (then the attribute reads as not
// set). Styles are borrowed by runs and by their children, so a style must
// outlive both.
class KTRichTextStyle {
public:
    // The attributes of the mask.
    enum Attribute : uint32_t {
        Bold = 0x1,
        Italic = 0x2,
        Underline = 0x4,
        Subscript = 0x8,
        Superscript = 0x10,
        FontName = 0x20,
        FontSize = 0x40,
        TextColour = 0x80,
        Background = 0x100,
        Shadow = 0x200,
        TagIds = 0x400,
        Alignment = 0x800,
        LineSpacing = 0x1000,
        LeftIndent = 0x2000,
        RightIndent = 0x4000,
        FirstLineIndent = 0x8000,
        Bullet = 0x10000,
        TabStops = 0x20000,
        AllAttributes = 0x3FFFF,
        // Not an attribute: the tag ids of this style replace those of its
        // ancestors instead of adding to them.
        ReplaceTagIds = 0x1000000,
    };
    static constexpr uint32_t SwitchAttributes = Bold | Italic | Underline | Subscript | Superscript;
    // What one paragraph holds once, taken from its first run.
    static constexpr uint32_t ParagraphAttributes =
        Alignment | LineSpacing | LeftIndent | RightIndent | FirstLineIndent | Bullet | TabStops;

    // The switches of the values word; the five of the switch attributes
    // share their mask bits.
    enum ValueBit : uint32_t {
        NoBackground = 0x100,
        NoShadow = 0x200,
        BulletOn = 0x10000,
    };

    enum AlignmentKind : int32_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignJustified = 3 };
    enum TabKind : int32_t { TabLeft = 0, TabRight = 1, TabCentre = 2, TabDecimal = 3 };
    // Line spacing in 1024ths of the line's height: one line's height.
    static constexpr int32_t SingleSpacing = 1024;

    struct TabStop {
        int32_t kind;
        int32_t position;
        bool operator==(const TabStop&) const = default;
    };
    using TabStopList = std::vector<TabStop>;

    // A colour, or none.
    struct Fill {
        uint32_t colour;
        bool none;
        bool operator==(const Fill&) const = default;
    };

    // An attribute as read through the chain.
    template <class T>
    struct Setting {
        bool isSet;
        T value;
    };

    // A full style sets all attributes (the default style of an engine);
    // any other sets none until told.
    explicit KTRichTextStyle(bool full = false);

    const KTString& GetName() const { return name; }
    void SetName(const KTString& newName) { name = newName; }
    uint32_t GetMask() const { return mask; }
    void SetMask(uint32_t newMask) { mask = newMask; }
    uint32_t GetValues() const { return values; }
    const KTRichTextStyle* GetParent() const { return parent; }
    // A style never becomes its own ancestor: such a parent is refused.
    void SetParent(const KTRichTextStyle* newParent);
    // The last style of the chain: this one when it has no parent.
    const KTRichTextStyle& GetRoot() const;
    // The name of the root of the chain.
    const KTString& GetStyleName() const { return GetRoot().name; }

    Setting<bool> GetBold() const { return GetSwitch(Bold, Bold); }
    Setting<bool> GetItalic() const { return GetSwitch(Italic, Italic); }
    Setting<bool> GetUnderline() const { return GetSwitch(Underline, Underline); }
    Setting<bool> GetSubscript() const { return GetSwitch(Subscript, Subscript); }
    Setting<bool> GetSuperscript() const { return GetSwitch(Superscript, Superscript); }
    Setting<bool> GetBullet() const { return GetSwitch(Bullet, BulletOn); }
    Setting<const KTString&> GetFontName() const;
    Setting<int32_t> GetFontSize() const { return Get(FontSize, &KTRichTextStyle::fontSize); }
    Setting<uint32_t> GetTextColour() const { return Get(TextColour, &KTRichTextStyle::textColour); }
    Setting<Fill> GetBackground() const { return GetFill(Background, NoBackground, &KTRichTextStyle::backgroundColour); }
    Setting<Fill> GetShadow() const { return GetFill(Shadow, NoShadow, &KTRichTextStyle::shadowColour); }
    // The style's own ids when it sets an empty list or replaces its
    // ancestors' ids; else the ids of every style of the chain that sets any.
    Setting<KTRichTextTagIdList> GetTagIds() const;
    Setting<int32_t> GetAlignment() const { return Get(Alignment, &KTRichTextStyle::alignment); }
    Setting<int32_t> GetLineSpacing() const { return Get(LineSpacing, &KTRichTextStyle::lineSpacing); }
    Setting<int32_t> GetLeftIndent() const { return Get(LeftIndent, &KTRichTextStyle::leftIndent); }
    Setting<int32_t> GetRightIndent() const { return Get(RightIndent, &KTRichTextStyle::rightIndent); }
    Setting<int32_t> GetFirstLineIndent() const { return Get(FirstLineIndent, &KTRichTextStyle::firstLineIndent); }
    Setting<const TabStopList&> GetTabStops() const;

    // Each sets the value and its mask bit.
    void SetBold(bool on) { SetSwitch(Bold, Bold, on); }
    void SetItalic(bool on) { SetSwitch(Italic, Italic, on); }
    void SetUnderline(bool on) { SetSwitch(Underline, Underline, on); }
    void SetSubscript(bool on) { SetSwitch(Subscript, Subscript, on); }
    void SetSuperscript(bool on) { SetSwitch(Superscript, Superscript, on); }
    // All five switches off, and set.
    void SetPlain();
    void SetFontName(const KTString& name) { SetField(&KTRichTextStyle::fontName, name, FontName); }
    void SetFontSize(int32_t points) { SetField(&KTRichTextStyle::fontSize, points, FontSize); }
    void SetTextColour(uint32_t colour) { SetField(&KTRichTextStyle::textColour, colour, TextColour); }
    void SetBackground(uint32_t colour, bool none);
    void SetShadow(uint32_t colour, bool none);
    void SetTagIds(const KTRichTextTagIdList& ids) { SetField(&KTRichTextStyle::tagIds, ids, TagIds); }
    // Marks the ids of this style as replacing its ancestors' ids.
    void SetReplaceTagIds(bool on);
    void SetAlignment(int32_t kind) { SetField(&KTRichTextStyle::alignment, kind, Alignment); }
    void SetLineSpacing(int32_t spacing) { SetField(&KTRichTextStyle::lineSpacing, spacing, LineSpacing); }
    void SetLeftIndent(int32_t pixels) { SetField(&KTRichTextStyle::leftIndent, pixels, LeftIndent); }
    void SetRightIndent(int32_t pixels) { SetField(&KTRichTextStyle::rightIndent, pixels, RightIndent); }
    void SetFirstLineIndent(int32_t pixels) {
        SetField(&KTRichTextStyle::firstLineIndent, pixels, FirstLineIndent);
    }
    void SetTabStops(const TabStopList& stops) { SetField(&KTRichTextStyle::tabStops, stops, TabStops); }
    // Puts the stop before the stops of its position and after the smaller.
    void AddTabStop(const TabStop& stop);
    void SetBullet(bool on) { SetSwitch(Bullet, BulletOn, on); }

    // Becomes the flattened look of the other style: every attribute as read
    // through its chain, set where it is set there, with its effective tag
    // ids; the parent becomes the other's named root, if it has one.
    void ResolveFrom(const KTRichTextStyle& other);
    // Keeps only what this style and the other agree on: an attribute both
    // set to different values is no longer set, and differing tag ids join.
    void Intersect(const KTRichTextStyle& other);
    // Every attribute equal in whether it is set and in its value, and the
    // names of the roots equal where both have one.
    bool StyleEquals(const KTRichTextStyle& other) const;
    // The paragraph attributes, compared by the values they read as.
    bool ParagraphEquals(const KTRichTextStyle& other) const;
    // Sets every paragraph attribute to the value it reads as in the other.
    void TakeParagraphFrom(const KTRichTextStyle& other);

    // The stored form: mask and values, then the fields of the mask in their
    // stored order. A record that ends early raises to the caller.
    void Read(VRSCompiledFile& file);

private:
    // The style of the chain whose mask holds the bit; null when none does.
    const KTRichTextStyle* Holder(uint32_t bit) const;
    template <class T>
    Setting<T> Get(uint32_t bit, T KTRichTextStyle::*field) const {
        const KTRichTextStyle* holder = Holder(bit);
        return {holder != nullptr, (holder ? *holder : *this).*field};
    }
    Setting<bool> GetSwitch(uint32_t bit, uint32_t valueBit) const;
    Setting<Fill> GetFill(uint32_t bit, uint32_t noneBit, uint32_t KTRichTextStyle::*colour) const;
    void SetSwitch(uint32_t bit, uint32_t valueBit, bool on);
    template <class T>
    void SetField(T KTRichTextStyle::*field, const T& value, uint32_t bit) {
        this->*field = value;
        mask |= bit;
    }
    // Reads the field when the mask gates it in.
    template <class T>
    void ReadGated(VRSCompiledFile& file, uint32_t bit, T& field);
    void ReadTagIds(VRSCompiledFile& file);
    void ReadTabStops(VRSCompiledFile& file);

    KTString name{"<default>"};
    uint32_t mask = 0;
    uint32_t values = NoBackground | NoShadow;
    KTString fontName{"Times New Roman"};
    int32_t fontSize = 12;
    uint32_t textColour = 0;
    uint32_t backgroundColour = 0xFFFFFF;
    uint32_t shadowColour = 0x969696;
    KTRichTextTagIdList tagIds;
    int32_t alignment = AlignLeft;
    int32_t lineSpacing = SingleSpacing;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t firstLineIndent = 0;
    TabStopList tabStops;
    const KTRichTextStyle* parent = nullptr;
};
