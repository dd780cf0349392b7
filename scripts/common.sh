# Shared by the scripts: the packages a build needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                libxcb1-dev fonts-liberation)
