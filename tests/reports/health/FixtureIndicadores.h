#pragma once

#include "FixtureSalud.h"

namespace norvane::prueba {

// The public-health fixture with what the indicators and distributions read:
// every service of the provider layout, consultations of diagnosis types 1,
// 2 and 3, a third institution in a municipality of the south regional,
// procedures classified 'P' and births in groups 5 to 7, exits from
// emergency observation and hospital discharges, population rows for 2024
// and 2025 (Bello has none for 2025; Bucaramanga is of another department),
// and indicator rows of another operator. The installation is Medellín's.
class PruebaIndicadores : public PruebaSalud
{
protected:
    void SetUp() override;

    // Every text drawn on the pages of a slot, and a PDF of it kept when asked.
    QStringList textos(int ranura, const QString &pdf);

    static inline const QString kIps1 = QStringLiteral("050010000101"); // Medellín, north
    static inline const QString kIps2 = QStringLiteral("050020000201"); // Abejorral, north
    static inline const QString kIps3 = QStringLiteral("050880000301"); // Bello, south
};

} // namespace norvane::prueba
