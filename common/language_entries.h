#pragma once

namespace orbelin {

// The host's language-file entries the programs show. The numbers are the
// host's; tools/host/make_languages.py writes its texts at the numbers it
// reads here.

// Dravel
inline constexpr int kEntryExitCaption = 13;
inline constexpr int kEntryListingCaption = 160;
inline constexpr int kEntryStartupFailureText = 163;
inline constexpr int kEntryOffsetHeader = 164;
inline constexpr int kEntryBytesHeader = 165;
inline constexpr int kEntryMnemonicHeader = 166;
inline constexpr int kEntryOperandsHeader = 167;
inline constexpr int kEntryStartupFailureCaption = 169;

// Compare
inline constexpr int kEntryRangeMessageCaption = 77;
// Command1 of both windows: Cancel in the selection, Back in the results.
inline constexpr int kEntryCancelCaption = 96;
inline constexpr int kEntryFewFilesCaption = 151;
inline constexpr int kEntryRangeMessageText = 366;
inline constexpr int kEntryFromOffsetCaption = 623;
inline constexpr int kEntryToOffsetCaption = 625;
inline constexpr int kEntryPrinterCaption = 651;
inline constexpr int kEntryMainWindowCaption = 900;
inline constexpr int kEntryBaseFileCaption = 901;
inline constexpr int kEntryFewFilesText = 902;
inline constexpr int kEntryOtherFileCaption = 903;
inline constexpr int kEntrySmartCaption = 904;
inline constexpr int kEntryCompareCaption = 905;
inline constexpr int kEntryReverseCaption = 906;
inline constexpr int kEntryResetCaption = 907;
inline constexpr int kEntryResultsWindowCaption = 908;

}  // namespace orbelin
