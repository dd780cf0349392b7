#include "HelpTexts.h"

namespace wl {

QString HelpText()
{
    return QString();
}

QString FileTypeHintText()
{
    return QString();
}

}  // namespace wl
