/*
 * Registers the store's screens: one shop factory for each shop entry under its own identifier,
 * plus the reward and character screens, with every model built from the services.
 */
#include "app/StoreStoryboard.h"

#include "app/AppServices.h"
#include "model/CharacterSetup.h"
#include "model/RewardMessages.h"
#include "model/ShopArguments.h"
#include "store/PurchaseSequence.h"
#include "store/RewardModel.h"
#include "store/RewardViewController.h"
#include "store/RoleModel.h"
#include "store/RoleViewController.h"
#include "store/ShopModel.h"
#include "store/ShopViewController.h"

#include <memory>

void StoreStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    // The shops stacked on one another share the order of their purchases.
    const auto purchases = std::make_shared<PurchaseSequence>();
    // Each lambda captures its entry by value, so each identifier builds the shop for its own
    // entry. All three hold the same PurchaseSequence, which lives as long as any of them is kept.
    for (shop::EntryIndex entry : {shop::Gold, shop::Diamond, shop::Stamina}) {
        storyboard.registerScreen<ShopArguments>(
            ShopArguments::screenIdentifier(entry),
            [&services, purchases, entry](const ShopArguments &arguments) {
                return new ShopViewController(new ShopModel(entry, arguments, services.server(),
                                                            services.playerState(), services.playerRefresh(),
                                                            purchases));
            });
    }
    // The RewardMessages argument is not used; the reward model takes everything it needs from the
    // services.
    storyboard.registerScreen<RewardMessages>([&services](const RewardMessages &) {
        return new RewardViewController(
            new RewardModel(services.server(), services.playerState(), services.playerRefresh()));
    });
    storyboard.registerScreen<CharacterSetup>([&services](const CharacterSetup &setup) {
        return new RoleViewController(new RoleModel(setup, services.server(), services.session(),
                                                    services.playerState(), services.playerRefresh()));
    });
}
