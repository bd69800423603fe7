/*
 * Finds the address the game would use for a web service: built-in addresses are deciphered into a
 * fresh Settings, the fetched service directory is merged in, and the field for the requested
 * service is returned.
 */
#include "web_addresses.h"

#include "net/web/service_directory.h"
#include "records/cipher.h"
#include "records/settings.h"

namespace kavra::tool {

std::string DefaultServiceUrl(WebService service, web::WebTransport& transport) {
    Settings s;
    s.WorldTopTenUrl = DecipherText(DefaultWorldTopTenAddress());
    s.StatisticsUrl = DecipherText(DefaultStatisticsAddress());
    MergeServiceDirectory(s, web::FetchServiceDirectory(transport, ServiceDirectoryUrl(), web::ReadTimeout::Default));
    switch (service) {
        case WebService::Account:
            // Unlike the other fields, the account address is deciphered at the point of return.
            return DecipherText(s.AccountAddress);
        case WebService::World:
            return s.WorldTopTenUrl;
        case WebService::Statistics:
            return s.StatisticsUrl;
        case WebService::Pictures:
            return s.PictureStoreUrl;
        case WebService::Tournament:
            return s.OnlineTournamentUrl;
        case WebService::Echo:
            return s.AddressEchoUrl;
    }
    return {};
}

}  // namespace kavra::tool
