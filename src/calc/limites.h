#pragma once
// The sizes and counts a calculation takes: far above any real building, low
// enough that the lists and cutting plans of a job fit in a workstation's
// memory and the database. A job past them is refused before anything is
// calculated or stored.

#include <QList>
#include <QString>

namespace calc {

struct Item;

// A width, height or transom height of an item, in metres (absolute value).
inline constexpr double kMedidaMaxima = 100.0;
// Units of one item.
inline constexpr double kQuantidadeMaxima = 100'000.0;
// Units of all the items of a job together.
inline constexpr double kTotalPecasMaximo = 1'000'000.0;

// Why `item` is past the limits (Portuguese, to follow "the item cannot be
// calculated: "); empty when it is within them.
QString itemForaDosLimites(const Item& item);

// Why the job's items together are past the limits; empty when within.
QString obraForaDosLimites(const QList<Item>& itens);

} // namespace calc
