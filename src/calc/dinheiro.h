#pragma once
// The money type lives with the store (db/dinheiro.h); the calculation knows it by its old name.

#include "db/dinheiro.h"

namespace calc {
using db::cabeEmDinheiro;
using db::Dinheiro;
using db::Int128;
using db::kMaiorDinheiro;
} // namespace calc
