/*
 * Holds the demonstration workshop's data as constant tables: aluminium profiles, accessories,
 * glass types, finishes, aluminium prices, offcuts, product recipes, customers, the company,
 * proposal texts and two quotes. Each function that returns a list builds it once in a
 * function-local static and hands back a const reference, while precoAluminio and empresa build a
 * fresh value on each call. The tables refer to one another by code or name strings, not by
 * position. Product recipes name profiles by KV code and accessories by KA code, offcuts name KV
 * codes, and quote items name products by code and glass by the names in vidros(). Recipe sizes
 * and quantities are formula text over the item's measures and the recipe's own variables.
 */
#include "demo/demo_dados.h"

namespace demo {

// The static is built on the first call and lives to the end of the program, so the returned
// reference stays valid and later calls do no work. C++ runs that first initialisation once even
// with concurrent callers. Every KV code used in produtos() and sobras() appears in this list, so
// renaming a code here means renaming its uses there. The third string follows the groups named by
// the comments inside the list.
const QList<PerfilDemo>& perfis()
{
    static const QList<PerfilDemo> lista = {
        // Solid profiles, finished with the quote's colour.
        {u"KV-101", u"PERFIL U 20 X 20 P/ VIDRO 8MM", u"SOL", 0.298, 0.85, 6.0, 24, Secao::U},
        {u"KV-102", u"PERFIL U 25 X 15 P/ VIDRO 10MM", u"SOL", 0.334, 0.95, 6.0, 18, Secao::U},
        {u"KV-103", u"CANTONEIRA 1/2 X 1/2 X 1/16", u"SOL", 0.084, 0.40, 6.0, 30,
         Secao::Cantoneira},
        {u"KV-104", u"CANTONEIRA 3/4 X 3/4 X 1/8", u"SOL", 0.190, 0.55, 6.0, 20, Secao::Cantoneira},
        {u"KV-110", u"TRILHO SUPERIOR JANELA DE CORRER 2 VIAS", u"SOL", 0.522, 1.60, 6.0, 12,
         Secao::Trilho},
        {u"KV-111", u"TRILHO INFERIOR JANELA DE CORRER 2 VIAS", u"SOL", 0.481, 1.50, 6.0, 12,
         Secao::Trilho},
        {u"KV-112", u"TRILHO SUPERIOR 1 VIA P/ PORTA DE CORRER", u"SOL", 0.610, 1.80, 6.0, 6,
         Secao::Trilho},
        {u"KV-120", u"BATENTE P/ PORTA DE GIRO 38MM", u"SOL", 0.655, 1.90, 6.0, 10, Secao::U},
        {u"KV-121", u"RETENTOR DE ESCOVA 8MM", u"SOL", 0.152, 0.45, 6.0, 16, Secao::Especial},
        {u"KV-130", u"BARRA CHATA 1 X 1/8", u"SOL", 0.216, 0.50, 6.0, 14, Secao::Chata},
        // Counter-frames.
        {u"KV-201", u"CONTRA-MARCO 32MM", u"SOL/CM", 0.720, 1.20, 6.0, 20, Secao::U},
        {u"KV-202", u"CONTRA-MARCO 25MM", u"SOL/CM", 0.561, 1.00, 6.0, 16, Secao::U},
        // Natural (unfinished) solid profiles.
        {u"KV-301", u"CANTONEIRA 1 X 1 X 1/8 NATURAL P/ CHUMBAR", u"SOLNAT", 0.421, 0.60, 6.0, 10,
         Secao::Cantoneira},
        {u"KV-302", u"BARRA CHATA 1 1/2 X 1/8 NATURAL (REFORÇO)", u"SOLNAT", 0.325, 0.55, 6.0, 12,
         Secao::Chata},
        {u"KV-303", u"PERFIL U 1/2 NATURAL P/ CHUMBAR", u"SOLNAT", 0.240, 0.45, 6.0, 8, Secao::U},
        // Tubes.
        {u"KV-401", u"TUBO REDONDO 1 1/2 X 1,5MM (CORRIMÃO)", u"TUB", 0.531, 2.40, 6.0, 10,
         Secao::TuboRedondo},
        {u"KV-402", u"TUBO REDONDO 1 X 1,2MM", u"TUB", 0.265, 1.30, 6.0, 12, Secao::TuboRedondo},
        {u"KV-403", u"TUBO QUADRADO 25 X 25 X 1,2MM", u"TUB", 0.310, 1.40, 6.0, 14,
         Secao::TuboRetangular},
        {u"KV-404", u"TUBO RETANGULAR 50 X 25 X 1,5MM", u"TUB", 0.602, 2.10, 6.0, 10,
         Secao::TuboRetangular},
        {u"KV-405", u"TUBO QUADRADO 40 X 40 X 1,6MM (MONTANTE)", u"TUB", 0.684, 2.30, 6.0, 6,
         Secao::TuboRetangular},
        // Machined profiles.
        {u"KV-501", u"TRILHO P/ BOX USINADO COM FUROS", u"UZIN", 0.452, 3.20, 6.0, 8,
         Secao::Trilho},
        {u"KV-502", u"PERFIL PUXADOR USINADO P/ BOX", u"UZIN", 0.380, 3.60, 6.0, 6,
         Secao::Especial},
        {u"KV-503", u"PERFIL BASE P/ GUARDA-CORPO USINADO", u"UZIN", 2.140, 9.80, 6.0, 6, Secao::U},
        {u"KV-504", u"TRAVESSA P/ MAXIM-AR USINADA", u"UZIN", 0.415, 2.90, 6.0, 8, Secao::Especial},
        // Accessory profiles.
        {u"KV-601", u"PERFIL CAPA DE ACABAMENTO P/ U", u"ACESS", 0.090, 0.35, 6.0, 20,
         Secao::Especial},
        {u"KV-602", u"PERFIL PINGADEIRA", u"ACESS", 0.140, 0.40, 6.0, 12, Secao::Especial},
        {u"KV-603", u"PERFIL ARREMATE TAMPA DE TRILHO", u"ACESS", 0.110, 0.38, 6.0, 12,
         Secao::Especial},
        {u"KV-604", u"PERFIL CANTO P/ BOX DE CANTO", u"ACESS", 0.125, 0.42, 3.0, 10,
         Secao::Cantoneira},
    };
    return lista;
}

// Same once-built static table as perfis(). The first of the four codes on each row, the KA code,
// is the one product recipes refer to, and every KA code used in produtos() is present here. Each
// row carries two unit strings and three numbers after the description, in AcessorioDemo's field
// order.
const QList<AcessorioDemo>& acessorios()
{
    static const QList<AcessorioDemo> lista = {
        {u"KA-100", u"SM-3100", u"BX-0100", u"OT-100", u"DOBRADIÇA SUPERIOR P/ PORTA PIVOTANTE",
         u"UN", u"PÇ", 1, 38.50, 5},
        {u"KA-101", u"SM-3101", u"BX-0101", u"OT-101", u"DOBRADIÇA INFERIOR P/ PORTA PIVOTANTE",
         u"UN", u"PÇ", 1, 41.00, 5},
        {u"KA-102", u"SM-3102", u"BX-0102", u"OT-102", u"PIVÔ DE PISO COM BUCHA", u"UN", u"PÇ", 1,
         22.90, 5},
        {u"KA-103", u"SM-3103", u"BX-0103", u"OT-103", u"MOLA DE PISO HIDRÁULICA ATÉ 80KG", u"UN",
         u"PÇ", 1, 389.00, 10},
        {u"KA-104", u"SM-3104", u"BX-0104", u"OT-104", u"FECHADURA CENTRAL P/ VIDRO", u"UN", u"PÇ",
         1, 58.00, 5},
        {u"KA-105", u"SM-3105", u"BX-0105", u"OT-105", u"CONTRA-FECHADURA P/ VIDRO", u"UN", u"PÇ",
         1, 32.00, 5},
        {u"KA-106", u"SM-3106", u"BX-0106", u"OT-106", u"PUXADOR TUBULAR INOX 40CM (PAR)", u"PR",
         u"PR", 1, 95.00, 5},
        {u"KA-107", u"SM-3107", u"BX-0107", u"OT-107", u"DOBRADIÇA VIDRO/PAREDE P/ PORTA DE GIRO",
         u"UN", u"PÇ", 1, 46.00, 5},
        {u"KA-108", u"SM-3108", u"BX-0108", u"OT-108", u"TRINCO P/ VIDRO TEMPERADO", u"UN", u"PÇ",
         1, 27.50, 5},
        {u"KA-110", u"SM-3110", u"BX-0110", u"OT-110", u"ROLDANA P/ JANELA DE CORRER", u"UN",
         u"EMBG", 10, 48.00, 5},
        {u"KA-111", u"SM-3111", u"BX-0111", u"OT-111", u"ROLDANA DUPLA P/ BOX", u"UN", u"EMBG", 4,
         36.00, 5},
        {u"KA-112", u"SM-3112", u"BX-0112", u"OT-112", u"KIT BOX DE CORRER (BATENTE E GUIA)", u"UN",
         u"PÇ", 1, 64.00, 5},
        {u"KA-113", u"SM-3113", u"BX-0113", u"OT-113", u"FECHO CONCHA P/ JANELA DE CORRER", u"UN",
         u"EMBG", 10, 42.00, 5},
        {u"KA-114", u"SM-3114", u"BX-0114", u"OT-114", u"TRAVA DE SEGURANÇA P/ JANELA", u"UN",
         u"EMBG", 10, 39.00, 5},
        {u"KA-115", u"SM-3115", u"BX-0115", u"OT-115", u"GUIA INFERIOR DE NYLON", u"UN", u"EMBG",
         20, 18.00, 5},
        {u"KA-116", u"SM-3116", u"BX-0116", u"OT-116", u"BATENTE DE SILICONE", u"UN", u"EMBG", 50,
         15.00, 5},
        {u"KA-120", u"SM-3120", u"BX-0120", u"OT-120", u"BRAÇO P/ MAXIM-AR 40CM (PAR)", u"PR",
         u"PR", 1, 54.00, 5},
        {u"KA-121", u"SM-3121", u"BX-0121", u"OT-121", u"FECHO CREMONA P/ MAXIM-AR", u"UN", u"PÇ",
         1, 29.00, 5},
        {u"KA-130", u"SM-3130", u"BX-0130", u"OT-130", u"BOTÃO FRANCÊS INOX P/ GUARDA-CORPO", u"UN",
         u"EMBG", 4, 112.00, 5},
        {u"KA-131", u"SM-3131", u"BX-0131", u"OT-131", u"SUPORTE DE CORRIMÃO P/ VIDRO", u"UN",
         u"EMBG", 10, 135.00, 5},
        {u"KA-132", u"SM-3132", u"BX-0132", u"OT-132", u"TERMINAL P/ TUBO 1 1/2", u"UN", u"EMBG",
         10, 48.00, 5},
        {u"KA-133", u"SM-3133", u"BX-0133", u"OT-133", u"CALÇO DE NYLON P/ PERFIL BASE", u"UN",
         u"EMBG", 50, 22.00, 5},
        {u"KA-140", u"SM-3140", u"BX-0140", u"OT-140", u"ESCOVA DE VEDAÇÃO 5 X 7MM", u"MT", u"ROLO",
         100, 65.00, 5},
        {u"KA-141", u"SM-3141", u"BX-0141", u"OT-141", u"BORRACHA EPDM P/ VIDRO 8 A 10MM", u"MT",
         u"ROLO", 50, 89.00, 5},
        {u"KA-142", u"SM-3142", u"BX-0142", u"OT-142", u"VEDAÇÃO DE POLICARBONATO P/ BOX", u"MT",
         u"ROLO", 25, 72.00, 5},
        {u"KA-143", u"SM-3143", u"BX-0143", u"OT-143", u"SILICONE NEUTRO INCOLOR 280G", u"UN",
         u"EMBG", 12, 186.00, 0},
        {u"KA-144", u"SM-3144", u"BX-0144", u"OT-144", u"FITA DUPLA FACE 19MM", u"MT", u"ROLO", 20,
         24.00, 0},
        {u"KA-150", u"SM-3150", u"BX-0150", u"OT-150", u"PARAFUSO INOX 4,2 X 32", u"UN", u"EMBG",
         100, 38.00, 5},
        {u"KA-151", u"SM-3151", u"BX-0151", u"OT-151", u"BUCHA DE NYLON 6MM", u"UN", u"EMBG", 100,
         9.50, 5},
        {u"KA-152", u"SM-3152", u"BX-0152", u"OT-152", u"PARAFUSO AUTOATARRAXANTE 3,5 X 9,5", u"UN",
         u"EMBG", 500, 27.00, 5},
    };
    return lista;
}

// Glass types are identified only by their name string. Quote headers and items in orcamentos()
// use these exact strings (INCOLOR 8MM, INCOLOR 10MM, FUMÊ 8MM, LAMINADO 10MM), accents included.
const QList<VidroDemo>& vidros()
{
    static const QList<VidroDemo> lista = {
        {u"INCOLOR 6MM", 198.00, 118.00},  {u"INCOLOR 8MM", 232.00, 145.00},
        {u"INCOLOR 10MM", 296.00, 188.00}, {u"FUMÊ 8MM", 268.00, 170.00},
        {u"VERDE 8MM", 256.00, 162.00},    {u"LAMINADO 10MM", 415.00, 270.00},
    };
    return lista;
}

// Unlike the other tables, each row starts with an explicit integer, here 1 to 5, rather than a
// code string.
const QList<AcabamentoDemo>& acabamentos()
{
    static const QList<AcabamentoDemo> lista = {
        {1, u"ANODIZADO", u"FOSCO", u"S/RAL", 4.50},
        {2, u"ANODIZADO", u"BRONZE", u"S/RAL", 6.80},
        {3, u"ANODIZADO", u"PRETO", u"S/RAL", 7.20},
        {4, u"PINTURA ELETROSTÁTICA", u"BRANCO", u"RAL 9003", 8.50},
        {5, u"PINTURA ELETROSTÁTICA", u"PRETO FOSCO", u"RAL 9005", 9.00},
    };
    return lista;
}

// Returned by value and rebuilt on each call, unlike the list tables. The five numbers fill
// PrecoAluminioDemo's fields in declaration order.
PrecoAluminioDemo precoAluminio()
{
    return {38.50, 36.90, 34.00, 42.00, 35.50};
}

// Each row names a profile by KV code, and each of those codes is present in perfis(), followed by
// two numbers and a flag.
const QList<SobraDemo>& sobras()
{
    static const QList<SobraDemo> lista = {
        {u"KV-101", 1.850, 2, true},  {u"KV-110", 2.300, 1, true},  {u"KV-102", 0.950, 3, true},
        {u"KV-201", 1.200, 1, false}, {u"KV-401", 2.750, 1, false},
    };
    return lista;
}

// Each recipe gives its code, a description and a note on any second measure it uses. Then come
// profile rows, glass rows, accessory rows, variable rows and two trailing values. Sizes and
// quantities are formula text over L, H, the L2 or H2 the note describes, and the recipe's own
// variables. Variables whose formula is just their own name are the kind quote items set by name,
// as DF01's C and GC01's N are. Per DF01's note, unmeasured panels share the rest of the opening:
// with L 2.40 and C 0.9, L-0.03-A-B-C leaves 2.40-0.03-0.9 = 1.47 for panels 1 and 2.
const QList<ProdutoDemo>& produtos()
{
    // Worked example for JC2F with L 1.50 and H 1.20: leaf width F = (1.50+0.05)/2 = 0.775 and
    // each of the two leaves is H-0.06 = 1.14 tall. Brush seal KA-140 then takes 2*1.20+2*0.775 =
    // 3.95. JC4F's three 5 cm overlaps give F = (2.40+0.15)/4 = 0.6375 for L 2.40. For PP01 with H
    // 2.60 and H2 0.45, the door glass is 2.60-0.45-0.015 = 2.135 and the fixed top light is
    // 0.45-0.015 = 0.435. MA01's K = INT(L/1.2)+1 gives one arm pair per 1.20 m, so a 0.80 wide
    // window gets 1 pair when INT truncates.
    static const QList<ProdutoDemo> lista = {
        {u"JC2F",
         u"JANELA DE CORRER 2 FOLHAS - VIDRO TEMPERADO 8MM",
         u"NÃO UTILIZA LARG 2 E ALT 2.",
         {
             {u"KV-201", u"L", 0, 1, u"2", u"Horizontal", 6.0},
             {u"KV-201", u"H", 0, 1, u"2", u"Vertical", 6.0},
             {u"KV-110", u"L", 0.003, 1, u"1", u"Horizontal", 6.0},
             {u"KV-111", u"L", 0.003, 1, u"1", u"Horizontal", 6.0},
             {u"KV-101", u"H", 0.04, 1, u"2", u"Vertical", 6.0},
             {u"KV-601", u"L", 0, 2, u"2", u"Horizontal", 6.0},
         },
         {{u"F", u"H-0.06", u"2", u"FOLHA DE CORRER"}},
         {
             {u"KA-110", u"4", u"Horizontal"},
             {u"KA-113", u"1", u"Fixo"},
             {u"KA-114", u"1", u"Fixo"},
             {u"KA-115", u"2", u"Fixo"},
             {u"KA-140", u"2*H+2*F", u"Vertical"},
             {u"KA-150", u"INT((2*L+2*H)/0.3)+1", u"Fixo"},
             {u"KA-151", u"INT((2*L+2*H)/0.3)+1", u"Fixo"},
         },
         {{u"F", u" ", u"LARGURA DE CADA FOLHA (TRANSPASSE DE 5CM)", 0, 0, u"(L+0.05)/2"}},
         2,
         false},

        {u"JC4F",
         u"JANELA DE CORRER 4 FOLHAS - VIDRO TEMPERADO 8MM",
         u"NÃO UTILIZA LARG 2 E ALT 2.",
         {
             {u"KV-201", u"L", 0, 1, u"2", u"Horizontal", 6.0},
             {u"KV-201", u"H", 0, 1, u"2", u"Vertical", 6.0},
             {u"KV-110", u"L", 0.003, 1, u"1", u"Horizontal", 6.0},
             {u"KV-111", u"L", 0.003, 1, u"1", u"Horizontal", 6.0},
             {u"KV-302", u"L", 0.01, 1, u"1", u"Horizontal", 6.0},
             {u"KV-101", u"H", 0.04, 1, u"2", u"Vertical", 6.0},
             {u"KV-603", u"L", 0, 2, u"2", u"Horizontal", 6.0},
         },
         {{u"F", u"H-0.06", u"4", u"2 FIXAS + 2 DE CORRER"}},
         {
             {u"KA-110", u"4", u"Horizontal"},
             {u"KA-113", u"2", u"Fixo"},
             {u"KA-114", u"2", u"Fixo"},
             {u"KA-115", u"4", u"Fixo"},
             {u"KA-116", u"4", u"Fixo"},
             {u"KA-140", u"4*H+2*L", u"Vertical"},
             {u"KA-150", u"INT((2*L+2*H)/0.3)+1", u"Fixo"},
             {u"KA-151", u"INT((2*L+2*H)/0.3)+1", u"Fixo"},
         },
         {{u"F", u" ", u"LARGURA DE CADA FOLHA (3 TRANSPASSES DE 5CM)", 0, 0, u"(L+0.15)/4"}},
         4,
         false},

        {u"PP01",
         u"PORTA PIVOTANTE COM BANDEIRA FIXA - VIDRO TEMPERADO 10MM",
         u"ALT 2 = ALTURA DA BANDEIRA FIXA (M).",
         {
             {u"KV-102", u"L", 0, 1, u"1", u"Horizontal", 6.0},
             {u"KV-102", u"H2", 0.01, 1, u"2", u"Vertical", 6.0},
             {u"KV-104", u"L", 0.002, 1, u"1", u"Horizontal", 6.0},
             {u"KV-301", u"L", 0, 1, u"1", u"Kit Fixo", 6.0},
         },
         {
             {u"L-0.01", u"H-H2-0.015", u"1", u"PORTA PIVOTANTE"},
             {u"L-0.01", u"H2-0.015", u"1", u"BANDEIRA FIXA"},
         },
         {
             {u"KA-100", u"1", u"Fixo"},
             {u"KA-101", u"1", u"Fixo"},
             {u"KA-102", u"1", u"Fixo"},
             {u"KA-104", u"1", u"Fixo"},
             {u"KA-105", u"1", u"Fixo"},
             {u"KA-106", u"1", u"Vertical"},
             {u"KA-116", u"2", u"Fixo"},
             {u"KA-143", u"INT((2*L+2*H2)/6)+1", u"Fixo"},
         },
         {},
         1,
         true},

        {u"BOX01",
         u"BOX DE BANHEIRO DE CORRER 1 FIXO + 1 MÓVEL - VIDRO 8MM",
         u"NÃO UTILIZA LARG 2 E ALT 2.",
         {
             {u"KV-501", u"L", 0.002, 1, u"1", u"Horizontal", 6.0},
             {u"KV-101", u"H", 0.02, 1, u"2", u"Vertical", 6.0},
             {u"KV-103", u"L", 0, 1, u"2", u"Horizontal", 6.0},
             {u"KV-601", u"L", 0, 1, u"1", u"Horizontal", 6.0},
             {u"KV-502", u"H", 0.10, 1, u"1", u"Vertical", 6.0},
         },
         {{u"M", u"H-0.03", u"2", u"BOX"}},
         {
             {u"KA-111", u"2", u"Horizontal"},
             {u"KA-112", u"1", u"Fixo"},
             {u"KA-142", u"2*H", u"Vertical"},
             {u"KA-143", u"1", u"Fixo"},
             {u"KA-152", u"8", u"Fixo"},
         },
         {{u"M", u" ", u"LARGURA DE CADA VIDRO (TRANSPASSE DE 5CM)", 0, 0, u"(L+0.05)/2"}},
         2,
         false},

        {u"DF01",
         u"DIVISÓRIA FIXA DE VIDRO TEMPERADO 10MM - 3 PAINÉIS",
         u"NÃO UTILIZA LARG 2 E ALT 2. PAINÉIS SEM MEDIDA DIVIDEM O RESTO DO VÃO.",
         {
             {u"KV-102", u"L", 0, 1, u"2", u"Horizontal", 6.0},
             {u"KV-102", u"H", 0.03, 1, u"2", u"Vertical", 6.0},
             {u"KV-130", u"L", 0, 1, u"1", u"Horizontal", 6.0},
             {u"KV-303", u"L", 0, 1, u"1", u"Kit Fixo", 6.0},
         },
         {
             {u"A-0.01", u"H-0.04", u"1", u"PAINEL 1"},
             {u"B-0.01", u"H-0.04", u"1", u"PAINEL 2"},
             {u"C-0.01", u"H-0.04", u"1", u"PAINEL 3"},
         },
         {
             {u"KA-141", u"4*L+4*H", u"Fixo"},
             {u"KA-133", u"6", u"Fixo"},
             {u"KA-143", u"INT((2*L+2*H)/6)+1", u"Fixo"},
             {u"KA-150", u"INT(L/0.4)+1", u"Fixo"},
             {u"KA-151", u"INT(L/0.4)+1", u"Fixo"},
         },
         {
             {u"A", u"L-0.03-A-B-C", u"LARGURA DO PAINEL 1", 0.3, 1.5, u"A"},
             {u"B", u"L-0.03-A-B-C", u"LARGURA DO PAINEL 2", 0.3, 1.5, u"B"},
             {u"C", u"L-0.03-A-B-C", u"LARGURA DO PAINEL 3", 0.3, 1.5, u"C"},
         },
         3,
         false},

        {u"MA01",
         u"JANELA MAXIM-AR - VIDRO TEMPERADO 8MM",
         u"NÃO UTILIZA LARG 2 E ALT 2.",
         {
             {u"KV-202", u"L", 0, 1, u"2", u"Horizontal", 6.0},
             {u"KV-202", u"H", 0, 1, u"2", u"Vertical", 6.0},
             {u"KV-404", u"L", 0, 1, u"2", u"Horizontal", 6.0},
             {u"KV-404", u"H", 0.05, 1, u"2", u"Vertical", 6.0},
             {u"KV-504", u"L", 0.05, 1, u"1", u"Horizontal", 6.0},
             {u"KV-602", u"L", 0, 1, u"1", u"Horizontal", 6.0},
         },
         {{u"L-0.08", u"H-0.08", u"1", u"MAXIM-AR"}},
         {
             {u"KA-120", u"K", u"Horizontal"},
             {u"KA-121", u"1", u"Fixo"},
             {u"KA-141", u"2*L+2*H", u"Fixo"},
             {u"KA-150", u"8", u"Fixo"},
             {u"KA-151", u"8", u"Fixo"},
             {u"KA-152", u"12", u"Fixo"},
         },
         {{u"K", u" ", u"PARES DE BRAÇOS (UM A CADA 1,20M DE LARGURA)", 0, 0, u"INT(L/1.2)+1"}},
         1,
         false},

        {u"PG01",
         u"PORTA DE GIRO COM LATERAL FIXA - VIDRO TEMPERADO 10MM",
         u"LARG 2 = LARGURA DA LATERAL FIXA (M).",
         {
             {u"KV-120", u"H", 0, 1, u"2", u"Vertical", 6.0},
             {u"KV-120", u"L", 0, 1, u"1", u"Horizontal", 6.0},
             {u"KV-102", u"L2", 0.005, 1, u"2", u"Horizontal", 6.0},
             {u"KV-403", u"H", 0.01, 1, u"1", u"Vertical", 6.0},
             {u"KV-121", u"H", 0.02, 1, u"2", u"Vertical", 6.0},
         },
         {
             {u"L-L2-0.025", u"H-0.015", u"1", u"PORTA DE GIRO"},
             {u"L2-0.01", u"H-0.01", u"1", u"LATERAL FIXA"},
         },
         {
             {u"KA-107", u"INT(H/1.1)+1", u"Vertical"},
             {u"KA-104", u"1", u"Fixo"},
             {u"KA-105", u"1", u"Fixo"},
             {u"KA-106", u"1", u"Vertical"},
             {u"KA-108", u"1", u"Fixo"},
             {u"KA-116", u"2", u"Fixo"},
             {u"KA-140", u"2*H", u"Vertical"},
         },
         {},
         2,
         false},

        {u"GC01",
         u"GUARDA-CORPO DE VIDRO LAMINADO COM CORRIMÃO",
         u"ALT 2 = DESNÍVEL DA ESCADA (M); 0 P/ GUARDA-CORPO RETO.",
         {
             {u"KV-503", u"L", 0, 1, u"1", u"Horizontal", 6.0},
             {u"KV-401", u"R", 0, 1, u"1", u"Horizontal", 6.0},
         },
         {{u"D", u"H-0.15", u"N", u"GUARDA-CORPO"}},
         {
             {u"KA-131", u"INT(R/1.2)+2", u"Fixo"},
             {u"KA-132", u"2", u"Fixo"},
             {u"KA-133", u"4*N", u"Fixo"},
             {u"KA-143", u"INT(L/3)+1", u"Fixo"},
             {u"KA-150", u"INT(L/0.3)+1", u"Fixo"},
             {u"KA-151", u"INT(L/0.3)+1", u"Fixo"},
         },
         {
             {u"N", u" ", u"NÚMERO DE PAINÉIS DE VIDRO", 1, 10, u"N"},
             {u"D", u" ", u"LARGURA DE CADA PAINEL (JUNTAS DE 2CM)", 0, 0, u"(L-0.02*(N+1))/N"},
             {u"R", u" ", u"COMPRIMENTO DO CORRIMÃO", 0, 0, u"SQR(L^2+H2^2)"},
         },
         3,
         false},
    };
    return lista;
}

// Three customer rows of fourteen strings each, in ClienteDemo's field order. The first row has
// PARTICULAR as its first string and fills the twelfth and thirteenth strings. The other two rows
// instead fill the second and third strings and leave the twelfth and thirteenth as a single
// space.
const QList<ClienteDemo>& clientes()
{
    static const QList<ClienteDemo> lista = {
        {u"PARTICULAR", u" ", u" ", u"MARIA APARECIDA DOS SANTOS", u"RUA DOS IPÊS, 215",
         u"JARDIM DAS PALMEIRAS", u"CAMPINAS", u"SP", u"13092-410", u"(19)3254-1187", u" ",
         u"27.418.903-6", u"318.604.275-90", u"maria.santos@exemplo.com.br"},
        {u"PADARIA PÃO DOURADO LTDA", u"12.345.678/0001-95", u"244.518.337.110",
         u"JOÃO CARLOS PEREIRA", u"AV. FRANCISCO GLICÉRIO, 1480", u"CENTRO", u"CAMPINAS", u"SP",
         u"13012-100", u"(19)3231-5520", u"(19)3231-5521", u" ", u" ",
         u"compras@paodourado.exemplo.com.br"},
        {u"CONSTRUTORA HORIZONTE LTDA", u"98.765.432/0001-10", u"795.201.664.118",
         u"RENATA OLIVEIRA", u"RUA BARÃO DE JAGUARA, 902 - SALA 31", u"CENTRO", u"SUMARÉ", u"SP",
         u"13170-020", u"(19)3873-6400", u"(19)3873-6401", u" ", u" ",
         u"obras@horizonte.exemplo.com.br"},
    };
    return lista;
}

// Returned by value on each call. The six strings fill EmpresaDemo's fields in declaration order,
// and the last two are phone numbers.
EmpresaDemo empresa()
{
    return {u"VIDRAÇARIA MODELO TEMPERADOS E ALUMÍNIO LTDA",
            u"RUA DAS ACÁCIAS, 450 - VILA INDUSTRIAL",
            u"CAMPINAS",
            u"SP",
            u"(19)3232-4545",
            u"(19)3232-4546"};
}

// Default proposal texts as key and text pairs, built once like the other tables. Keys are kept
// exactly as written, including the numbered Text keys. The obs2 text holds an embedded newline,
// so it spans two lines wherever the newline is kept.
const QList<CampoTextoDemo>& propostaModelo()
{
    static const QList<CampoTextoDemo> lista = {
        {u"cidade", u"Campinas,"},
        {u"proposta", u"Fornecimento de Esquadrias de Alumínio"},
        {u"obs1", u"Conforme solicitado, apresentamos nossa proposta para o fornecimento e a "
                  u"instalação dos itens abaixo, medidos no local."},
        {u"prazo", u"20 dias úteis"},
        {u"validade", u"15 dias"},
        {u"condicoes", u"50% na aprovação da proposta e 50% na entrega da obra."},
        {u"descricao", u"Vidros temperados conforme norma, perfis de alumínio no acabamento "
                       u"escolhido e ferragens de primeira linha."},
        {u"obs2", u"Atenciosamente,\nDepartamento Comercial"},
        {u"apresentacao", u"Somos uma empresa especializada em vidros temperados e esquadrias de "
                          u"alumínio, com equipe própria de medição e instalação."},
        {u"Text2", u"50% de entrada e saldo na entrega"},
        {u"Text3", u"15 dias"},
        {u"Text5", u"Ferragens em aço inox e zamac cromado"},
        {u"Text6", u"Temperados conforme NBR 14698"},
        {u"Text7", u"Incluso dentro do município"},
        {u"Text8", u"1 ano para ferragens e instalação"},
        {u"Text9", u"Inclusos"},
        {u"Text12", u"Medidas sujeitas a conferência no local antes da produção."},
    };
    return lista;
}

// Two quotes, each a header followed by its items. Items name a product from produtos() by code
// and a glass from vidros() by name. They may end with name and value pairs, given as text, for
// that product's variables. An item's fourth number is nonzero only for PG01 (0.60), the one
// product whose note uses LARG 2. Its fifth number is nonzero only for PP01 (0.45), whose note
// uses ALT 2. GC01 leaves the fifth at 0, which its note gives as a straight rail.
const QList<OrcamentoDemo>& orcamentos()
{
    // Quote 2's GC01 item sets N to 3. Taking L as 4.20, the panels have N+1 = 4 joints of 0.02,
    // so D = (4.20-0.08)/3 ≈ 1.373 per panel. With H2 at 0, the rail length R = SQR(L^2+H2^2)
    // equals L. So KA-131 takes INT(4.20/1.2)+2 = 5 supports and KA-133 takes 4*N = 12 pieces.
    static const QList<OrcamentoDemo> lista = {
        {1,
         2026,
         11,
         20,
         1,
         u"RESIDÊNCIA JARDIM DAS PALMEIRAS",
         0,
         u"INCOLOR 8MM",
         2,
         35,
         {
             {u"JC2F", 1.50, 1.20, 2, 0, 0, u"QUARTOS", u"BZE-EP", u"INCOLOR 8MM", {}},
             {u"BOX01", 1.20, 1.90, 1, 0, 0, u"BANHEIRO SOCIAL", u"CRO", u"INCOLOR 8MM", {}},
             {u"PP01",
              1.00,
              2.60,
              1,
              0,
              0.45,
              u"ENTRADA PRINCIPAL",
              u"BZE-EP",
              u"INCOLOR 10MM",
              {}},
             // Panel 3 measured on site; panels 1 and 2 share the rest.
             {u"DF01",
              2.40,
              2.20,
              1,
              0,
              0,
              u"SALA / VARANDA",
              u"CRO",
              u"INCOLOR 10MM",
              {{u"C", u"0.9"}}},
         }},
        {2,
         2026,
         12,
         3,
         2,
         u"LOJA CENTRO - FACHADA E MEZANINO",
         1532,
         u"FUMÊ 8MM",
         4,
         30,
         {
             {u"JC4F", 2.40, 1.20, 3, 0, 0, u"FACHADA", u"BCO", u"FUMÊ 8MM", {}},
             {u"PG01", 1.60, 2.20, 1, 0.60, 0, u"ENTRADA DA LOJA", u"BCO", u"INCOLOR 10MM", {}},
             {u"MA01", 0.80, 0.60, 2, 0, 0, u"BANHEIROS", u"BCO", u"INCOLOR 8MM", {}},
             {u"GC01", 4.20, 1.10, 1, 0, 0, u"MEZANINO", u"CRO", u"LAMINADO 10MM", {{u"N", u"3"}}},
         }},
    };
    return lista;
}

} // namespace demo
