#include "ConvertToPDF.h"

// Placeholder until the writer lands.
namespace pdf {
bool ConvertToPDF(const std::string&, const std::string&, const ConversionSettings&,
                  const MessageSink&)
{
    return false;
}
bool FileExists(const std::string&) { return false; }
} // namespace pdf
