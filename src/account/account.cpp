#include "account/account.hpp"

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

void Account::UpdateDataAccount(const std::string& /*name*/, int /*exp*/, int /*money*/, int /*bolt*/,
                                int /*coins*/, const std::string& /*id*/, bool /*aksufire*/,
                                bool /*aksuanime*/, bool /*aksulisichki*/, bool /*mkawhite*/,
                                bool /*mkapink*/, bool /*mkaorange*/, bool /*cs*/, bool /*bandit*/,
                                bool /*freedom*/, bool /*duty*/, bool /*military*/, bool /*merc*/) {}
void Account::UpdateDataExp(int /*exp*/, const std::string& /*id*/) {}
void Account::UpdateDataMoney(int /*money*/, const std::string& /*id*/) {}
void Account::UpdateDataBolt(int /*bolt*/, const std::string& /*id*/) {}
void Account::UpdateDataCoins(int /*coins*/, const std::string& /*id*/) {}
void Account::UpdateNewWeapons(bool /*mpfsnake*/, bool /*angoblin*/, bool /*lkagreen*/, bool /*vallis*/,
                               bool /*vssgreen*/, bool /*svdblack*/, const std::string& /*id*/, int /*money*/,
                               int /*bolt*/, int /*coins*/) {}
void Account::UpdateMFC(bool /*mfc*/, const std::string& /*id*/) {}
void Account::UpdateDataCreateMFC(bool /*ismfccreated*/, const std::string& /*id*/) {}
void Account::UpdateDataCreateBools(bool /*iscreated*/, const std::string& /*id*/) {}
void Account::UpdateDataBoarOne(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataBoarTwo(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataBoarThree(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataZombieOne(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataZombieTwo(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataZombieThree(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataEnemiesOne(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataEnemiesTwo(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataEnemiesThree(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataCreateBoosterExp(bool /*isexpcreated*/, const std::string& /*id*/) {}
void Account::UpdateDataExpX(bool /*expx*/, const std::string& /*id*/) {}
void Account::UpdateDataCreateArtBools(bool /*isartcreated*/, const std::string& /*id*/) {}
void Account::UpdateDataArtOne(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtTwo(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtThree(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtFour(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtFive(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtSix(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtSeven(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtEight(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArtNine(bool /*value*/, const std::string& /*id*/) {}
void Account::UpdateDataArts(int /*art1*/, int /*art2*/, int /*art3*/, int /*art4*/, int /*art5*/,
                             int /*art6*/, int /*art7*/, int /*art8*/, int /*art9*/,
                             const std::string& /*id*/) {}
void Account::UpdateDataKills(int /*enemies*/, int /*zombies*/, int /*boars*/, int /*bloodsuckers*/,
                              const std::string& /*id*/) {}
void Account::CreateProfileDB(const std::string& /*name*/, int /*exp*/, int /*money*/, int /*bolt*/,
                              int /*coins*/, const std::string& /*id*/) {}
void Account::LoadScore() {}
bool Account::killFlagsLoaded() {
    return false;
}
bool Account::artFlagsLoaded() {
    return false;
}

std::string signedInUserId() {
    return {};
}

PUSTOSH_REGISTER {
    reflect::type<Account>("Account", "account");
}

}  // namespace pustosh
