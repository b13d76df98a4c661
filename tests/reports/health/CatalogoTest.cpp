/*
 * Pins the 123 catalogue positions and the parameters that belong to each. One test checks the
 * text of the entries; the other expands its own table of position ranges into expected parameter
 * sets and compares them one by one with parametrosDe, so a wrong flag is reported with its
 * position.
 */
#include "reports/health/CatalogoSalud.h"

#include <gtest/gtest.h>

using namespace norvane::salud;

namespace {

TEST(CatalogoSalud, EntradasYBlancosFinales)
{
    const QStringList &c = catalogoReportes();
    ASSERT_EQ(c.size(), 123);
    EXPECT_TRUE(c[0].isEmpty());
    for (int i = 1; i < c.size(); ++i) {
        // Seven characters of code come before the hyphen; the dispatch tests cut the same seven
        // to match codes.
        EXPECT_EQ(c[i].mid(7, 1), QStringLiteral("-")) << i;
        // Entries 4 and 51 end in a blank that belongs to the expected text, so trimming the
        // catalogue would fail here.
        EXPECT_EQ(c[i].endsWith(u' '), i == 4 || i == 51) << i;
    }
    EXPECT_TRUE(c[1].startsWith(QStringLiteral("0101001-")));
    EXPECT_EQ(c[101], QStringLiteral("0103082-Frecuencia de la Morbilidad General por Consulta Agrupada a 21 por Sexo y "
                                     "Zona - Por Rangos de Edad"));
    EXPECT_TRUE(c[122].startsWith(QStringLiteral("0105005-")));
}

// Every position against the table of parameter groups, written out here.
TEST(CatalogoSalud, ParametrosPorPosicion)
{
    // Each group is a separate bit, so a row can join several with a bitwise or.
    enum Grupo : unsigned {
        Geo = 1, Ips = 2, Eas = 4, Edad = 8, MF = 16, Mixto = 32, Etiqueta = 64, Dx = 128, G21 = 256, G298 = 512,
        Rangos = 1024, Eps = 2048, SinMarco = 4096, Ayuda = 8192
    };
    const unsigned sexo = MF | Mixto | Etiqueta;
    struct Fila
    {
        int desde, hasta;
        unsigned grupos;
    };
    const QList<Fila> tabla{
        {0, 0, 0},
        {1, 2, Geo | Edad | MF | Mixto | Dx},
        {3, 3, Geo | Ips | Eas | SinMarco},
        {4, 4, Geo | Edad | MF | Mixto | Dx},
        {5, 9, Geo | Ips | Eas | SinMarco},
        {10, 10, Geo | Ips | Edad | MF},
        {11, 11, Geo | Ips | Eas | SinMarco},
        {12, 14, Geo | Ips | Edad | MF},
        {15, 16, Geo | Ips},
        {17, 18, Geo | Ips | Eas | SinMarco},
        {19, 19, Geo | Ips | Edad | MF},
        {20, 43, Geo | Ips | sexo},
        {44, 51, Geo | Ips | sexo | Dx | Eps},
        {52, 52, Geo},
        {53, 76, Geo | Ips | sexo | Rangos | Ayuda},
        {77, 84, Geo | Ips | sexo | Dx | Rangos | Eps | Ayuda},
        {85, 88, Geo | Ips | sexo | G21 | Eps},
        {89, 92, Geo | Ips | sexo | G298 | Eps},
        {93, 96, Geo | Ips | sexo | G21 | Eps},
        {97, 100, Geo | Ips | sexo | G298 | Eps},
        {101, 108, Geo | Ips | sexo | G21 | Rangos | Eps},
        {109, 116, Geo | Ips | sexo | G298 | Rangos | Eps},
        {117, 117, Geo | Ips | sexo},
        {118, 121, Geo | Ips | sexo | Rangos},
        {122, 122, 0},
    };
    int vistas = 0;
    for (const Fila &f : tabla)
        for (int n = f.desde; n <= f.hasta; ++n, ++vistas) {
            const unsigned g = f.grupos;
            ParametrosReporte e;
            e.geografia = g & Geo;
            e.institucion = g & Ips;
            e.administradora = g & Eas;
            e.edad = g & Edad;
            e.masculinoFemenino = g & MF;
            e.mixto = g & Mixto;
            e.etiquetaSexo = g & Etiqueta;
            e.diagnostico = g & Dx;
            e.grupo21 = g & G21;
            e.grupo298 = g & G298;
            e.rangos = g & Rangos;
            e.eps = g & Eps;
            // This bit is inverted: the frame is expected unless a row says otherwise, so even
            // position 0, with no groups, expects it.
            e.marcoEdadSexo = !(g & SinMarco);
            e.ayuda = (g & Ayuda) ? QStringLiteral("Reporte por Rangos de Edad") : QString();
            EXPECT_EQ(parametrosDe(n), e) << "posición " << n;
        }
    // A gap or a repeated range in the table would move this count away from 123.
    EXPECT_EQ(vistas, 123);
    // Checks both edges of the range: 20 and 116 are inside, while their outer neighbours 19 and
    // 117 are not.
    EXPECT_TRUE(admiteCombinacion(20) && admiteCombinacion(116));
    EXPECT_FALSE(admiteCombinacion(19) || admiteCombinacion(117));
}

} // namespace
