// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1String>

namespace wl {

// The keys of the settings store (see Settings), each named here and nowhere else in
// the program. Keys match without regard to letter case.

// The sentence count, as typed in the count field. It is read under "Number Of
// Sentences" and written under "Number of Sentences": both spellings on purpose, as the
// window has always used them. They address the one entry because keys match without
// regard to case; a store that told them apart would lose the count between runs.
inline constexpr QLatin1String kCountReadKey("Number Of Sentences");
inline constexpr QLatin1String kCountWrittenKey("Number of Sentences");
// The join option: "1" a blank between the picks, "2" none.
inline constexpr QLatin1String kOptionKey("Option");
// Whether an empty row follows each sentence: "1" or "0".
inline constexpr QLatin1String kDoubleSpaceKey("Double Space Result");
// The file extension that "Add All Files In Folder" asked for last.
inline constexpr QLatin1String kExtensionKey("Extension");
// The folder that "Add All Files In Folder" picked last.
inline constexpr QLatin1String kLastFolderKey("LastFolder");
// The scrambled record of the sample files (see RecordSamples).
inline constexpr QLatin1String kSnapshotKey("Snapshot");

}  // namespace wl
