// A quick set: a named snapshot of the document settings with the feature and option
// keywords that were current when it was saved. The head of the record is, byte for
// byte, the head of the value that stores it ("PresetPool:<n>"), so its layout is fixed.
#pragma once
#include "platform/base.h"

inline constexpr DWORD kQuickSetKind = 21;
inline constexpr DWORD kQuickSetNameField = 82;  // characters of the name field, terminator included
inline constexpr DWORD kQuickSetNameChars = 81;
inline constexpr DWORD kQuickSetSettingsSize = 1948;
inline constexpr DWORD kQuickSetHeadSize = 2132;
// At most this many sets, predefined ones included, are listed and read from a pool.
inline constexpr DWORD kMaxQuickSets = 25;
// Keywords of a pair are kept at most this long, in characters.
inline constexpr DWORD kQuickSetKeywordChars = 256;

// Flags of a record.
inline constexpr DWORD kQuickSetStoredUser = 0x10000;  // saved by the user
inline constexpr DWORD kQuickSetPredefined = 0x20000;
inline constexpr DWORD kQuickSetHidden = 0x40000;      // not offered in the combo box

// Bytes between the keywords of a pair in the stored value.
inline constexpr BYTE kQuickSetPairJoin = 0x2E;  // '.' after the feature
inline constexpr BYTE kQuickSetPairEnd = 0x5E;   // '^' after the option

#pragma pack(push, 1)
// The settings block: plain copies of byte ranges of the working private device mode
// (offsets there in the comments).
struct QuickSetSettings {
  WORD wDuplex;                   // 50
  WORD wOrientation;              // 48
  WORD wScale;                    // 52
  WORD wPad6;
  DWORD adwPageSources[5];        // 3068..3087: different first page, its source and media, back cover, ...
  DWORD adwRestSources[4];        // 3096..3111: back-cover source and media, rest source and media
  DWORD adwLayout[10];            // 1852..1891: borders, order, rotations, mirror, booklet, pages per sheet, ...
  DWORD dwPad84;
  WCHAR szWatermarkName[256];     // 236
  DWORD dwFitToOtherSize;         // 1816
  DWORD dwTargetPaper;            // 1820
  DWORD dwScalePage;              // 1824
  DWORD dwScalePercent;           // 1828
  DWORD dwWatermarkFirstPageOnly; // 1840
  DWORD dwLayoutValue;            // 1848
  DWORD dwPad624;
  DWORD dwRequirePin;             // 1920
  DWORD dwPin;                    // 1924
  WCHAR szJobUserName[257];       // 1928
  WCHAR szJobName[257];           // 2442
  DWORD dwRetentionMode;          // 2956
  DWORD adwJobStorage[3];         // 3036..3047: custom user name, custom job name, display job id
  DWORD dwJobNameExists;          // 3056
  DWORD dwHueWiseAutomatic;       // 128
  DWORD dwPrintInGray;            // 184
  DWORD adwColor[11];             // 192..235
  DWORD adwPosterTiles[25];       // 5524..5623
  DWORD adwPageKindPapers[11];    // 5624..5667: source and media pairs, then cover marks
  WCHAR szAccountId[33];          // 4600, 32 characters
  WORD wPad1946;
};

// The part of a record that is stored as it stands.
struct QuickSetHead {
  DWORD dwSize;        // of the whole stored value
  DWORD dwKind;        // kQuickSetKind
  DWORD dwNameLength;  // kQuickSetNameField
  WCHAR szName[kQuickSetNameField];
  DWORD dwSettingsSize;  // kQuickSetSettingsSize
  QuickSetSettings settings;
  DWORD dwPairCount;
};
#pragma pack(pop)

static_assert(sizeof(QuickSetSettings) == kQuickSetSettingsSize, "QuickSetSettings size");
static_assert(offsetof(QuickSetSettings, adwPageSources) == 8 && offsetof(QuickSetSettings, adwRestSources) == 28 &&
                  offsetof(QuickSetSettings, adwLayout) == 44 && offsetof(QuickSetSettings, szWatermarkName) == 88 &&
                  offsetof(QuickSetSettings, dwFitToOtherSize) == 600 &&
                  offsetof(QuickSetSettings, dwScalePercent) == 612 &&
                  offsetof(QuickSetSettings, dwWatermarkFirstPageOnly) == 616 &&
                  offsetof(QuickSetSettings, dwLayoutValue) == 620 && offsetof(QuickSetSettings, dwRequirePin) == 628 &&
                  offsetof(QuickSetSettings, dwPin) == 632 && offsetof(QuickSetSettings, szJobUserName) == 636 &&
                  offsetof(QuickSetSettings, szJobName) == 1150 &&
                  offsetof(QuickSetSettings, dwRetentionMode) == 1664 &&
                  offsetof(QuickSetSettings, adwJobStorage) == 1668 &&
                  offsetof(QuickSetSettings, dwJobNameExists) == 1680 &&
                  offsetof(QuickSetSettings, dwHueWiseAutomatic) == 1684 &&
                  offsetof(QuickSetSettings, dwPrintInGray) == 1688 && offsetof(QuickSetSettings, adwColor) == 1692 &&
                  offsetof(QuickSetSettings, adwPosterTiles) == 1736 &&
                  offsetof(QuickSetSettings, adwPageKindPapers) == 1836 &&
                  offsetof(QuickSetSettings, szAccountId) == 1880,
              "QuickSetSettings layout");
static_assert(sizeof(QuickSetHead) == kQuickSetHeadSize && offsetof(QuickSetHead, szName) == 12 &&
                  offsetof(QuickSetHead, dwSettingsSize) == 176 && offsetof(QuickSetHead, settings) == 180 &&
                  offsetof(QuickSetHead, dwPairCount) == 2128,
              "QuickSetHead layout");

// One feature and its option keyword (owned local-heap strings).
struct QuickSetPair {
  LPWSTR pszFeature;
  LPWSTR pszOption;
  QuickSetPair* pNext;
};

// One quick set, allocated zero-filled and owned by the list that links it.
struct QuickSetRecord {
  QuickSetHead head;
  QuickSetPair* pPairs;
  DWORD dwFlags;
  DWORD dwIndex;  // the n of "PresetPool:<n>"
  QuickSetRecord* pNext;
  QuickSetRecord* pPrev;
};

// The stored value of a set without pairs: the head and two zero bytes.
inline constexpr DWORD kQuickSetEmptyValueSize = kQuickSetHeadSize + 2;
