// The texts the program shows, read from its sources.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Every string literal of the program's C++ sources that quotes a word with
// two apostrophes (''Sexo''), as file:line. SQL and report formulas, where
// '' is an empty text or an escaped apostrophe, do not count.
QStringList literalesConDosApostrofos(const QString &raiz)
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression sql(
        QStringLiteral(R"re(\b(select|insert|update|delete|coalesce|values|as|then|else)\b|\bcod_)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression letra(QStringLiteral(R"(\p{L})"));
    QStringList hallados;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
        for (qsizetype n = 0; n < lineas.size(); ++n) {
            const QString &linea = lineas[n];
            const QString inicio = linea.trimmed();
            if (inicio.startsWith(QLatin1String("//")) || inicio.startsWith(u'*') || linea.contains(QLatin1String("replace(")))
                continue;
            for (auto m = literal.globalMatch(linea); m.hasNext();) {
                const QString texto = m.next().captured(1);
                if (texto.contains(QLatin1String("''")) && texto.contains(letra) && !texto.contains(sql))
                    hallados << ruta.mid(raiz.size() + 1) + u':' + QString::number(n + 1) + QStringLiteral(": ") + texto;
            }
        }
    }
    return hallados;
}

} // namespace

// Messages quote a field or a code with « », never with two apostrophes.
TEST(TextosDelPrograma, NingunMensajeCitaConDosApostrofos)
{
    const QString fuente = qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QFile::exists(fuente + QStringLiteral("/app/main.cpp")));
    const QStringList hallados = literalesConDosApostrofos(fuente);
    EXPECT_TRUE(hallados.isEmpty()) << hallados.join(u'\n').toStdString();
}
