/*
 * Builds the Equipment Manager's tree as plain values. It returns three category nodes, each with
 * type 0, holding leaves whose labels come from the equipment table, and it appends the offline
 * leaves last in their category only when asked.
 */
#include "equipment/ui/EquipmentTree.h"

#include "equipment/EquipmentTable.h"

namespace {

// A leaf takes its label from the type's table entry and has no children.
CEquipmentTree::Node Leaf(int type) {
    return {EquipTypeInfoOf(type).label, type, {}};
}

} // namespace

std::vector<CEquipmentTree::Node> CEquipmentTree::Build(bool offlineAvailable) {
    Node cmm{"CMM",
             0,
             {Leaf(EQUIP_KAVOR_RS232), Leaf(EQUIP_KAVOR_TCPIP), Leaf(EQUIP_DISTRIBUTED_TCPIP),
              Leaf(EQUIP_BRENMOOR_RS232), Leaf(EQUIP_VENTRIX_COM)}};
    if (offlineAvailable)
        cmm.children.push_back(Leaf(EQUIP_OFFLINE_CMM));
    Node laser1D{"LASER 1D",
                 0,
                 {Leaf(EQUIP_RENISHAW_PC10), Leaf(EQUIP_RENISHAW_PCM10), Leaf(EQUIP_RENISHAW_USB),
                  Leaf(EQUIP_HP_RS232), Leaf(EQUIP_HP_USB), Leaf(EQUIP_HP5530_USB)}};
    if (offlineAvailable)
        laser1D.children.push_back(Leaf(EQUIP_OFFLINE_LASER));
    // LASER holds two sub-categories, so a category's children can themselves be categories and
    // not only leaves.
    Node laser{"LASER", 0, {laser1D, Node{"LASER 6D", 0, {Leaf(EQUIP_API6D_RS232)}}}};
    Node level{"LEVEL", 0, {Leaf(EQUIP_FEDERAL_RS232), Leaf(EQUIP_WYLER_RS232), Leaf(EQUIP_MANUAL_LEVEL)}};
    return {cmm, laser, level};
}
