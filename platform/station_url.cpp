#include "platform/station_url.h"

#include "platform/audio_formats.h"

bool IsStationUrl(std::string_view text)
{
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (text.size() > scheme.size() && EqualsIgnoringCase(text.substr(0, scheme.size()), scheme) &&
            text[scheme.size()] != '/') {
            return true;
        }
    }
    return false;
}
