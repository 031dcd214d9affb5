#pragma once
// The purchase operations of a merchant window, paid in the cash the player carries. A suit or a
// gun goes on the player at once through the suit or weapon selector; an item appears at the
// merchant's delivery point. Short cash or a suit or gun already worn or carried shows a notice
// for 2 seconds and charges nothing. The operations come from the price tables below.
#include <array>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Player;

// One purchase: its operation, what it sells (a suit code, a gun class or an item template
// field) and its price.
struct MerchPurchase {
    enum Kind { Suit, Gun, Item };
    const char* op;  // "FVBuy"
    Kind kind;
    const char* goods;  // "FV", "AK", "bread"
    int price;
};

constexpr int kMerchPurchases = 42;
extern const MerchPurchase kMerchPurchaseTable[kMerchPurchases];

// The item template fields of a merchant window, in declaration order.
constexpr int kMerchItems = 12;
extern const char* const kMerchItemFields[kMerchItems];

class MerchOptions : public Component {
  public:
    Ref<GameObject> player;                      // scene value: the player object
    Ref<GameObject> notenough;                   // cash is short
    Ref<GameObject> alreadyhave;                 // the suit or gun is already worn or carried
    Ref<GameObject> buypoint;                    // where bought items appear
    std::array<TemplateRef, kMerchItems> items;  // aptblue ... water

    // One of the 42 purchases, by its index in kMerchPurchaseTable.
    void buy(int purchase);

    void AlreadyHave() { invoke("Have", 2.0f); }
    void NotEnough() { invoke("Enough", 2.0f); }
    void Have();
    void Enough();

  private:
    Player* cash();
    void notEnough();
};

}  // namespace pustosh
