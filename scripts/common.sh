# SPDX-License-Identifier: MIT
# Shared by the scripts: the packages a build needs.
# qt6-l10n-tools compiles the window's translations; Qt's own come with
# qt6-translations-l10n.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                libxcb1-dev fonts-liberation qt6-l10n-tools qt6-translations-l10n)
# What the tests need beyond the build: an X server for the clipboard hand-over test and the
# end-to-end run, a headless Wayland compositor with Qt's Wayland plugin for its
# Wayland part, GNU parallel for the run of wordloom-generate's shards side by side,
# Slurm with munge for the run of its shards as a job array on a one-node cluster, and
# clang-format for the check that every source is laid out as .clang-format says.
TEST_PACKAGES=(xvfb weston qt6-wayland parallel slurm-wlm munge clang-format)
