#include "app/about.h"

#include "app/main_window.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "records/records_context.h"

namespace kavra {

AboutFacts AboutFactsOf(const RecordsContext& records, const std::string& accountUrl) {
    const Settings& settings = records.settings;
    AboutFacts facts;
    facts.version = QStringLiteral(KAVRA_VERSION);
    facts.buildDate = QStringLiteral(KAVRA_BUILD_DATE);
    facts.licence = QStringLiteral("GPL-3.0-or-later");
    facts.services =
        ServiceSites({accountUrl, settings.WorldTopTenUrl, settings.StatisticsUrl, settings.OnlineTournamentUrl,
                      settings.PictureStoreUrl, settings.NewsUrl, settings.AddressEchoUrl});
    return facts;
}

AboutWindow* OpenAboutWindow(MainWindow& window) {
    RecordsContext& records = window.Records();
    window.PlayEffect("WOpenFo");
    auto* about = new AboutWindow(window.WordTable(), AboutFactsOf(records, window.Web().AccountUrl()),
                                  BuiltInCredits(), AuxLookFor(records), &window);
    window.OpenDialog(about);
    return about;
}

}  // namespace kavra
