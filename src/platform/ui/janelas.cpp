/*
 * Keeps the installed Navegador in a file-local pointer; both forwarding functions return nullptr
 * while none is installed.
 */
#include "platform/ui/janelas.h"

namespace ui {
namespace {
Navegador* g_navegador = nullptr;
} // namespace

void definirNavegador(Navegador* n)
{
    g_navegador = n;
}

Navegador* navegador()
{
    return g_navegador;
}

QWidget* abrirJanela(Janela janela)
{
    return g_navegador ? g_navegador->abrirJanela(janela) : nullptr;
}

QWidget* janelaAberta(Janela janela)
{
    return g_navegador ? g_navegador->janelaAberta(janela) : nullptr;
}

} // namespace ui
