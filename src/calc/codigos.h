#pragma once
// Supplier code switching: after the totals, the job's working lists may
// show accessories under another supplier's codes and profiles under their
// alternative names. Only the job's lists change, never the catalogue; every
// calculation starts again from catalogue codes.

#include "calc/trabalho.h"

namespace calc {

// The code column of an accessory for a supplier name (t.catalogo.marca,
// compared without regard to case): "Alcoa" -> alcoa, "Udineze" -> udineze,
// "Fermax" -> fermax; nullptr for "Alcan" and anything else (codes stay).
const QString* codigoDoFornecedor(const Acessorio& a, const QString& marca);

// TrocaAcessorio: every accessory row of the job (t.acessoriosVendas) and of
// the accessory purchase list (t.pedidoAcessorios, first value) whose code is
// the `alcan` code of a catalogue accessory with a non-blank code for the
// supplier in use gets that code. Each row is mapped once from its catalogue
// code, so a supplier code that happens to equal another accessory's
// `alcan` code is not mapped again.
void TrocaAcessorio(Trabalho& t);

// TrocaPerfil: when t.catalogo.usarAntigo is set, every cut row
// (t.produtosVendas) and bar purchase row (t.pedidoProdutos, second value)
// whose profile is in the catalogue with a non-blank alternative name
// (perfilantigo) gets that name. Each row is mapped once.
void TrocaPerfil(Trabalho& t);

} // namespace calc
