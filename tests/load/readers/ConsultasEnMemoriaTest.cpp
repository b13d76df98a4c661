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

// Users and invoices stored under remissions, each user with its own age.
class AlmacenRemisiones : public Almacen
{
public:
    std::optional<PersonaAlmacenada> persona(QStringView tipo, QStringView num, QStringView rem) override
    {
        ++preguntas;
        for (const auto &[r, u] : usuarios)
            if (r == rem && u.tipoDoc.compare(tipo, Qt::CaseInsensitive) == 0 && u.numDoc == num)
                return u.persona;
        return std::nullopt;
    }
    std::optional<QList<PersonaDeRemision>> personasDeRemision(QStringView rem, qsizetype) override
    {
        ++lecturas;
        QList<PersonaDeRemision> l;
        for (const auto &[r, u] : usuarios)
            if (r == rem)
                l << u;
        return l;
    }
    std::optional<QList<FacturaDeRemision>> facturasDeRemision(QStringView rem, qsizetype) override
    {
        return rem == u"R1" ? QList<FacturaDeRemision>{{u"F0001"_qs, u"IPS"_qs}} : QList<FacturaDeRemision>{};
    }
    QList<std::pair<QString, PersonaDeRemision>> usuarios;
    int lecturas = 0;
};

PersonaDeRemision usuarioDe(const char *tipo, const char *num, int edad)
{
    return {QLatin1String(tipo), QLatin1String(num), PersonaAlmacenada{edad, 1, u"F"_qs}};
}

// The first question about a remission reads its users and invoices: they
// answer as the store would, without asking it again; a document two rows
// share, one not stored, or a remission holding a document outside ASCII
// are asked of the store.
TEST(ConsultasEnMemoria, UsuariosYFacturasDeLaRemisionLeidosDeUnaVez)
{
    auto base = std::make_unique<AlmacenRemisiones>();
    AlmacenRemisiones &a = *base;
    a.usuarios = {{u"R1"_qs, usuarioDe("CC", "1", 30)}, {u"R1"_qs, usuarioDe("CC", "2", 40)},
                  {u"R1"_qs, usuarioDe("TI", "3", 5)},  {u"R1"_qs, usuarioDe("TI", "3", 6)},
                  {u"R2"_qs, usuarioDe("CC", "4", 50)}, {u"R2"_qs, usuarioDe("CC", "5", 60)}};
    a.usuarios[5].second.numDoc = u"\u00d15"_qs;
    ConsultasEnMemoria m(std::move(base));

    struct Caso
    {
        const char16_t *tipo, *num, *rem;
        std::optional<int> edad;
        int preguntas; // questions that reach the store
    };
    const QList<Caso> casos = {
        {u"CC", u"1", u"R1", 30, 0}, {u"cc", u"2", u"R1", 40, 0}, {u"TI", u"3", u"R1", 5, 1},
        {u"CC", u"9", u"R1", {}, 1}, {u"CC", u"4", u"R2", 50, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.num).toStdString());
        a.preguntas = 0;
        const auto p = m.persona(c.tipo, c.num, c.rem);
        EXPECT_EQ(p ? std::optional<int>(p->edad.toInt()) : std::nullopt, c.edad);
        EXPECT_EQ(a.preguntas, c.preguntas);
    }
    EXPECT_EQ(a.lecturas, 2);

    a.preguntas = 0;
    EXPECT_TRUE(m.facturaAlmacenada(u"f0001", u"IPS"));
    EXPECT_EQ(a.preguntas, 0);
    EXPECT_FALSE(m.facturaAlmacenada(u"F0002", u"IPS"));
    EXPECT_EQ(a.preguntas, 1);

    // Each control file reads them afresh.
    m.olvidar();
    m.persona(u"CC", u"1", u"R1");
    EXPECT_EQ(a.lecturas, 3);
}

} // namespace
