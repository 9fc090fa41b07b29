/*
 * Rewrites the naming records of a TrueType font and reassembles the file around them.
 * renameFontFamily reads the 12-byte header and the 16-byte directory entries, copies each table
 * body, swaps the 'name' table for one built by rebuildNameTable, and lays the tables out again
 * 4-byte aligned. Table checksums are patched in after layout, and the whole-file adjustment in
 * 'head' comes last, because the file sum covers the directory.
 */
#include "FontRenamer.h"

#include <map>

namespace art
{
using namespace juce;

namespace
{
    uint32 read32 (const uint8* p) { return ((uint32) p[0] << 24) | ((uint32) p[1] << 16) | ((uint32) p[2] << 8) | p[3]; }
    uint16 read16 (const uint8* p) { return (uint16) ((p[0] << 8) | p[1]); }

    void put16 (MemoryOutputStream& out, int v) { out.writeByte ((char) ((v >> 8) & 0xff)); out.writeByte ((char) (v & 0xff)); }
    void put32 (MemoryOutputStream& out, uint32 v) { put16 (out, (int) (v >> 16)); put16 (out, (int) (v & 0xffff)); }

    void patch32 (uint8* p, uint32 v) { p[0] = (uint8) (v >> 24); p[1] = (uint8) (v >> 16); p[2] = (uint8) (v >> 8); p[3] = (uint8) v; }

    // Sums big-endian 32-bit words, wrapping on overflow. A partial last word is zero-padded, so 6
    // bytes sum as two words, the second holding bytes 4 and 5 followed by two zeros.
    uint32 checksum (const uint8* data, size_t length)
    {
        uint32 sum = 0;

        for (size_t i = 0; i < length; i += 4)
        {
            uint8 word[4] = {};

            for (size_t j = 0; j < 4 && i + j < length; ++j)
                word[j] = data[i + j];

            sum += read32 (word);
        }

        return sum;
    }

    struct TableRecord
    {
        uint32 tag, sum, offset, length;
    };

    // Platforms 0 and 3 get two bytes per character, high byte first, so "Ab" becomes 00 41 00 62.
    MemoryBlock encodeName (const String& text, int platformId)
    {
        MemoryOutputStream out;

        if (platformId == 3 || platformId == 0)
        {
            for (auto c : text)   // UTF-16 big-endian; the names used here are plain ASCII
                put16 (out, (int) c);
        }
        else
        {
            out << text;          // Mac Roman, ASCII subset
        }

        return out.getMemoryBlock();
    }

    // The new 'name' table: records sorted as before, strings re-pooled.
    MemoryBlock rebuildNameTable (const uint8* table, size_t length, const std::map<int, String>& replacements)
    {
        // Without the 6-byte header (format, count, storage offset) the rebuild returns an empty
        // block, which the caller treats as failure.
        if (length < 6)
            return {};

        const int count = read16 (table + 2);
        const int storageOffset = read16 (table + 4);

        if ((size_t) (6 + count * 12) > length)
            return {};

        MemoryOutputStream records, strings;

        for (int i = 0; i < count; ++i)
        {
            const auto* r = table + 6 + i * 12;
            const int platform = read16 (r), encoding = read16 (r + 2), language = read16 (r + 4), nameId = read16 (r + 6);
            const int len = read16 (r + 8), off = read16 (r + 10);

            MemoryBlock value;
            // Only platforms 0, 1 and 3 get replacement text. Other records keep their old bytes,
            // or an empty string when their old string lies outside the table.
            auto replacement = replacements.find (nameId);

            if (replacement != replacements.end() && (platform == 0 || platform == 1 || platform == 3))
                value = encodeName (replacement->second, platform);
            else if ((size_t) (storageOffset + off + len) <= length)
                value = MemoryBlock (table + storageOffset + off, (size_t) len);

            put16 (records, platform); put16 (records, encoding); put16 (records, language); put16 (records, nameId);
            // The new offset is the pool's size so far, so the strings are packed end to end in
            // record order.
            put16 (records, (int) value.getSize()); put16 (records, (int) strings.getDataSize());
            strings.write (value.getData(), value.getSize());
        }

        MemoryOutputStream out;
        put16 (out, 0);
        put16 (out, count);
        // Storage follows the records directly, so 3 records give 6 + 36 = 42.
        put16 (out, 6 + count * 12);
        out.write (records.getData(), records.getDataSize());
        out.write (strings.getData(), strings.getDataSize());
        return out.getMemoryBlock();
    }
}

MemoryBlock renameFontFamily (const MemoryBlock& font, const String& family, const String& style)
{
    const auto* data = static_cast<const uint8*> (font.getData());
    const auto size = font.getSize();

    if (size < 12 || read32 (data) != 0x00010000)
        return {};

    const int numTables = read16 (data + 4);

    if ((size_t) (12 + numTables * 16) > size)
        return {};

    std::vector<TableRecord> tables;

    for (int i = 0; i < numTables; ++i)
    {
        const auto* r = data + 12 + i * 16;
        TableRecord t { read32 (r), read32 (r + 4), read32 (r + 8), read32 (r + 12) };

        if ((size_t) t.offset + t.length > size)
            return {};

        tables.push_back (t);
    }

    // Family "My Face" with style "Bold" gives "My Face Bold" and "MyFace-Bold". Style "Regular"
    // is dropped from the full name only.
    const String fullName = style == "Regular" ? family : family + " " + style;
    const String postScript = family.removeCharacters (" ") + "-" + style;
    const std::map<int, String> replacements {
        { 1, family }, { 3, "Orvanta: " + fullName }, { 4, fullName },
        { 6, postScript }, { 16, family }, { 17, style }, { 2, style }
    };

    // Table bodies, the name table replaced.
    std::vector<MemoryBlock> bodies;
    bool renamed = false;

    for (auto& t : tables)
    {
        if (t.tag == 0x6e616d65) // 'name'
        {
            bodies.push_back (rebuildNameTable (data + t.offset, t.length, replacements));
            // The result goes on only if a 'name' table was rebuilt non-empty. A font without one,
            // or with one too short to read, yields an empty block.
            renamed = bodies.back().getSize() > 0;
        }
        else
        {
            bodies.emplace_back (data + t.offset, (size_t) t.length);
        }
    }

    if (! renamed)
        return {};

    // Lay the file out again: header, directory, then each table 4-byte aligned.
    MemoryOutputStream out;
    out.write (data, 12);
    const size_t directoryStart = 12;
    uint32 offset = (uint32) (12 + numTables * 16);
    std::vector<uint32> offsets;

    for (auto& b : bodies)
    {
        offsets.push_back (offset);
        // A 13-byte body advances the offset by (13 + 3) & ~3 = 16.
        offset += (uint32) ((b.getSize() + 3) & ~(size_t) 3);
    }

    for (size_t i = 0; i < tables.size(); ++i)
    {
        put32 (out, tables[i].tag);
        // The checksum is left zero and patched once the bodies are in place. The length field is
        // the unpadded size.
        put32 (out, 0);
        put32 (out, offsets[i]);
        put32 (out, (uint32) bodies[i].getSize());
    }

    int headIndex = -1;

    for (size_t i = 0; i < bodies.size(); ++i)
    {
        // This is a copy, so zeroing checkSumAdjustment at offset 8 leaves bodies[i] as it is. The
        // field must be zero while the sums are taken.
        auto body = bodies[i];

        if (tables[i].tag == 0x68656164 && body.getSize() >= 12) // 'head': checkSumAdjustment is 0 while summing
        {
            patch32 (static_cast<uint8*> (body.getData()) + 8, 0);
            headIndex = (int) i;
        }

        out.write (body.getData(), body.getSize());

        while ((out.getDataSize() & 3) != 0)
            out.writeByte (0);
    }

    MemoryBlock result (out.getData(), out.getDataSize());
    auto* bytes = static_cast<uint8*> (result.getData());

    for (size_t i = 0; i < tables.size(); ++i)
        patch32 (bytes + directoryStart + i * 16 + 4, checksum (bytes + offsets[i], bodies[i].getSize()));

    if (headIndex >= 0)
        patch32 (bytes + offsets[(size_t) headIndex] + 8, 0xB1B0AFBAu - checksum (bytes, result.getSize()));

    return result;
}

} // namespace art
