/*
 * Copies SDL's locale array, which ends at an entry with a null language, and frees it; a missing
 * country becomes "".
 */
#include "engine/backend/sdl/SdlPreferredLocales.h"

#include <SDL.h>

namespace engine {

std::vector<PreferredLocale> SdlPreferredLocales::Read() {
    std::vector<PreferredLocale> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) out.push_back({l->language, l->country ? l->country : ""});
    SDL_free(locales);
    return out;
}

}  // namespace engine
