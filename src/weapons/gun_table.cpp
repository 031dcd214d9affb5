/*
 * Holds the gun table and the lookups into it. A gun is identified by its row index; linear
 * searches turn a firearm class, a selection operation or a loadout code into that index, and
 * firearmKindOf() goes from the index to the firearm's own record by class name.
 */
#include "weapons/gun_table.hpp"

#include <stdexcept>
#include <string>

#include "weapons/firearm.hpp"

namespace pustosh {

// Row index and loadout code are different numbers: Glock is row 3 with code 1. Names within a row
// can differ too, as firearm AKSUC is selected by AKSUS. Reordering rows changes what the indices
// in kGunPriority mean.
const GunRow kGuns[kGunCount] = {
    {"AK", "AK", "akb", "ak", "aki", "AKsp", 4, "GunpickupAK", "AKbutton"},
    {"AN", "AN", "anb", "an", "ani", "ANsp", 5, "GunpickupAN", "ANbutton"},
    {"MF", "MF", "mfb", "mf", "mfi", "MFsp", 6, "GunpickupMF", "MFbutton"},
    {"Glock", "GL", "glb", "gl", "gli", "GLsp", 1, "GunpickupGlock", "Glockbutton"},
    {"Groza", "Groza", "grozab", "groza", "grozai", "Grozasp", 8, "GunpickupGroza", "Grozabutton"},
    {"RemingtonMSR", "RMSR", "rmsrb", "rmsr", "rmsri", "RMSRsp", 14, "MSRGunpickup", "MSRbutton"},
    {"AKSU", "AKSU", "aksub", "aksu", "aksui", "AKSUsp", 3, "GunpickupAKSU", "AKSUbutton"},
    {"GaussRifle", "GR", "grb", "gr", "gri", "GRsp", 15, "GaussGunpickup", "GaussButton"},
    {"SVDC", "SVDC", "svdcb", "svdc", "svdci", "SVDCsp", kNoCode, "GunpickupSVDC", "SVDCbutton"},
    {"SVD", "SVD", "svdb", "svd", "svdi", "SVDsp", 13, "GunpickupSVD", "SVDbutton"},
    {"PM", "PM", "pmb", "pm", "pmi", "PMsp", 0, "GunpickupPM", "PMbutton"},
    {"AKSUC", "AKSUS", "aksusb", "aksus", "aksusi", "AKSUSsp", kNoCode, "GunpickupAKSUC", "AKSUCbutton"},
    {"PKM", "PKM", "pkmb", "pkm", "pkmi", "PKMsp", 11, "PKMGunpickup", "PKMbutton"},
    {"TOZ", "TOZ", "tozb", "toz", "tozi", "TOZsp", 12, "GunpickupTOZ", "TOZbutton"},
    {"Mosinka", "Mosinka", "mosb", "mos", "mosi", "Mossp", kNoCode, "GunpickupMosin", "Mosinbutton"},
    {"MPF", "MPF", "mpfb", "mpf", "mpfi", "MPFsp", 2, "GunpickupMPF", "MPFbutton"},
    {"VAL", "VAL", "valb", "val", "vali", "VALsp", 9, "GunpickupVAL", "VALbutton"},
    {"Lka", "Lka", "lkab", "lka", "lkai", "Lkasp", 7, "GunpickupLka", "Lkabutton"},
    {"VSS", "VSS", "vssb", "vss", "vssi", "VSSsp", 10, "GunpickupVSS", "VSSbutton"},
    {"MFCustom", "MFC", "mfcb", "mfc", "mfci", "MFCsp", 16, "GunpickupMFC", "MFCbutton"},
};

// akb, mfb, pmb, glb, rmsrb, aksub, grb, svdcb, svdb, aksusb, pkmb, tozb, anb, grozab, mosb,
// mpfb, valb, lkab, vssb, mfcb.
const std::array<int, kGunCount> kGunPriority = {0, 2, 10, 3, 5, 6, 7, 8, 9, 11, 12, 13, 1, 4, 14, 15, 16, 17, 18, 19};

namespace {
// The first match wins, so a value repeated in a searched column would hide the later row.
template <class Match>
int findGun(Match match) {
    for (int i = 0; i < kGunCount; ++i)
        if (match(kGuns[i])) return i;
    return -1;
}
}  // namespace

int gunByFirearm(std::string_view c) {
    return findGun([c](const GunRow& r) { return c == r.firearm; });
}
int gunBySelect(std::string_view op) {
    return findGun([op](const GunRow& r) { return op == r.select; });
}
int gunByCode(int code) {
    // Three rows hold kNoCode; without this test, a search for it would return row 8, SVDC, as if
    // that were a real match.
    return code == kNoCode ? -1 : findGun([code](const GunRow& r) { return r.code == code; });
}

const FirearmKind& firearmKindOf(int gun) {
    // The index is not checked here, so a caller must rule out the -1 of a failed lookup first.
    const FirearmKind* k = findFirearmKind(kGuns[gun].firearm);
    // Each firearm name in kGuns must also be a className in kFirearms; a mismatch between the
    // tables is a programming error and throws.
    if (!k) throw std::logic_error(std::string("gun table names unknown firearm ") + kGuns[gun].firearm);
    return *k;
}

}  // namespace pustosh
