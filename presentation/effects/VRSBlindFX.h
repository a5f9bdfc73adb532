#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSTimedFX.h"

// "Blind": the rect is cut into blinds side by side (vertical ones along x,
// horizontal ones along y) that open onto the new picture, from their
// leading or trailing edge, from their middle or from both edges, the
// picture standing still or sliding in with each blind.
class VRSBlindFX : public VRSTimedFX {
public:
    struct BlindFields {
        int16_t count = 4;
        uint8_t mode = 0;
        int16_t duration = 500; // ms
        uint8_t keepContent = 1;
        uint8_t vertical = 1;
        bool operator==(const BlindFields&) const = default;
    };

    class BlindFXProperties : public VRSFXRecord<BlindFXProperties, BlindFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 8);

        void Read(VRSCompiledFile& file) override;
    };

    enum Mode : uint8_t { LeadingEdge = 0, TrailingEdge = 1, FromMiddle = 2, FromBothEdges = 3 };

    // The open part of a blind, and how far along the axis the picture in it
    // is taken from.
    struct Piece {
        VRSRect rect;
        int32_t contentOffset;
        bool operator==(const Piece&) const = default;
    };

    // The record that VRSTimedFX::Create takes the fields from.
    using Properties = BlindFXProperties;

    // A count below 1 makes one blind.
    VRSBlindFX(const BlindFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
               VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    void Draw(const VRSRect& source, const VRSRect& destination) override;
    // The open parts at an opening; none at 0.
    std::vector<Piece> Pieces(int32_t opening) const;
    int32_t GetBlindWidth() const { return blindWidth; }

protected:
    void Prepare() override;
    int32_t StepCount() override { return blindWidth; }
    void DrawStep(int32_t step) override;

private:
    bool TwoPiecesPerBlind() const { return mode == FromMiddle || mode == FromBothEdges; }
    Piece PieceOf(int32_t index, int32_t opening) const;

    int32_t count;
    uint8_t mode;
    bool keepContent;
    bool vertical;
    VRSRect rect;
    int32_t opening = 0;
    int32_t blindWidth = 0;
};
