/*
 * Gathers the facts the about window shows and opens it. AboutFactsOf takes the version and build
 * date from build macros and hands the settings' service addresses to ServiceSites, with the
 * caller's account address first. OpenAboutWindow plays the opening effect, builds the window from
 * those facts and the built-in credits, and passes it to the host to show.
 */
#include "app/about.h"

#include "app/web_services.h"
#include "app/window_host.h"
#include "app/window_look.h"
#include "records/records_context.h"

namespace kavra {

AboutFacts AboutFactsOf(const RecordsContext& records, const std::string& accountUrl) {
    const Settings& settings = records.settings;
    AboutFacts facts;
    facts.version = QStringLiteral(KAVRA_VERSION);
    facts.buildDate = QStringLiteral(KAVRA_BUILD_DATE);
    facts.licence = QStringLiteral("GPL-3.0-or-later");
    // The account address comes from the caller rather than from the settings, so the list names
    // the account service that `web` uses.
    facts.services =
        ServiceSites({accountUrl, settings.WorldTopTenUrl, settings.StatisticsUrl, settings.OnlineTournamentUrl,
                      settings.PictureStoreUrl, settings.NewsUrl, settings.AddressEchoUrl});
    return facts;
}

AboutWindow* OpenAboutWindow(WindowHost& host, const WebServices& web) {
    RecordsContext& records = host.Records();
    host.PlayEffect("WOpenFo");
    auto* about = new AboutWindow(host.WordTable(), AboutFactsOf(records, web.AccountUrl()), BuiltInCredits(),
                                  AuxLookFor(records), host.DialogParent());
    host.OpenDialog(about);
    return about;
}

}  // namespace kavra
