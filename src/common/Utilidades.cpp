/*
 * Carries messages to the operator and offers small text helpers. Both error reports build their
 * text through textoError, which also logs it, and then go to whatever channel MensajesPrograma
 * returns. Until Inicializar receives a channel, that is the silent one.
 */
#include "common/Utilidades.h"

#include "common/LocaleColombia.h"

#include <QDebug>

namespace norvane {

const QString kTituloMensajes = QStringLiteral("Norvane - Módulo de Administrador de RIPS");

namespace {

InterfazMensajes *g_mensajes = nullptr;

InterfazMensajes &mensajesSilenciosos()
{
    // Built on the first call, so it can be used before Inicializar has run.
    static MensajesSinInterfaz m;
    return m;
}

} // namespace

void Inicializar(InterfazMensajes *mensajes)
{
    localeCO();
    // The pointer is kept without taking ownership, so the channel must outlive every later
    // message.
    if (mensajes)
        g_mensajes = mensajes;
}

InterfazMensajes &MensajesPrograma()
{
    return g_mensajes ? *g_mensajes : mensajesSilenciosos();
}

namespace {

QString textoError(qint64 numero, const QString &texto)
{
    // Logged before the dialog is shown, so the error is recorded whatever the operator answers.
    qWarning().noquote() << "Error" << numero << ":" << texto;
    return QStringLiteral("Se ha producido el error ") + QString::number(numero) + QStringLiteral(":\n") + texto;
}

} // namespace

bool ManejarError(qint64 numero, const QString &texto)
{
    return MensajesPrograma().preguntar(kTituloMensajes,
                                        textoError(numero, texto) + QStringLiteral("\n\n¿Desea continuar?"),
                                        InterfazMensajes::Icono::Critico, true);
}

void MostrarError(qint64 numero, const QString &texto)
{
    MensajesPrograma().mostrar(kTituloMensajes, textoError(numero, texto), InterfazMensajes::Icono::Critico);
}

QString DepurarTexto(const QString &texto, QChar caracter)
{
    QString r = texto;
    r.remove(caracter);
    return r;
}

QString NumeroMes(const QString &nombreMes)
{
    const QString buscado = nombreMes.trimmed();
    if (buscado.isEmpty())
        return {};
    const QLocale &loc = localeCO();
    for (int m = 1; m <= 12; ++m) {
        // Locales may spell a month differently within a date and on its own, so both forms are
        // tried; " Marzo " matches at m = 3 and gives "03".
        if (buscado.compare(loc.monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0
            || buscado.compare(loc.standaloneMonthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    }
    return {};
}

} // namespace norvane
