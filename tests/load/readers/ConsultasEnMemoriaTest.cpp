#include "load/readers/ConsultasEnMemoria.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace norvane;

namespace {

// Stored users and invoices, counting the questions that reach them.
class Almacen : public ConsultasAlmacen
{
public:
    std::optional<PersonaAlmacenada> persona(QStringView tipo, QStringView num, QStringView rem) override
    {
        ++preguntas;
        if (personas.contains(tipo.toString().toUpper() + num + rem))
            return PersonaAlmacenada{30, 1, QStringLiteral("F")};
        return std::nullopt;
    }
    bool facturaAlmacenada(QStringView num, QStringView ips) override
    {
        ++preguntas;
        return facturas.contains(num.toString().toUpper() + ips);
    }
    InicioFactura inicioFactura(QStringView, QStringView) override { return {}; }
    std::optional<DocumentoAsociado> facturaAsociada(int, QStringView, QStringView, QStringView, QStringView,
                                                     const QDate &) override
    {
        return std::nullopt;
    }
    QSet<QString> personas, facturas;
    int preguntas = 0;
};

TEST(ConsultasEnMemoria, SoloLasRespuestasAfirmativasSeGuardan)
{
    auto base = std::make_unique<Almacen>();
    Almacen &a = *base;
    a.personas.insert(QStringLiteral("CC1020304050R1"));
    a.facturas.insert(QStringLiteral("F0001IPS"));
    ConsultasEnMemoria m(std::move(base));

    EXPECT_TRUE(m.persona(u"CC", u"1020304050", u"R1"));
    EXPECT_TRUE(m.persona(u"cc", u"1020304050", u"R1")); // as the database compares
    EXPECT_EQ(a.preguntas, 1);
    EXPECT_FALSE(m.persona(u"CC", u"99", u"R1"));
    EXPECT_FALSE(m.persona(u"CC", u"99", u"R1"));
    EXPECT_EQ(a.preguntas, 3);
    // A user stored later is found: a no is never kept.
    a.personas.insert(QStringLiteral("CC99R1"));
    EXPECT_TRUE(m.persona(u"CC", u"99", u"R1"));

    a.preguntas = 0;
    EXPECT_TRUE(m.facturaAlmacenada(u"f0001", u"IPS"));
    EXPECT_TRUE(m.facturaAlmacenada(u"F0001", u"IPS"));
    EXPECT_FALSE(m.facturaAlmacenada(u"F0002", u"IPS"));
    EXPECT_EQ(a.preguntas, 2);

    // Each control file asks the database afresh.
    m.olvidar();
    a.personas.clear();
    EXPECT_FALSE(m.persona(u"CC", u"1020304050", u"R1"));
}

} // namespace
