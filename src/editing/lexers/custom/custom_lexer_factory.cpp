/*
 * Turns a component name into a lexer or into raw style bytes by finding its compiled language in
 * the engine. An unknown name ends both paths early, with nullptr or an empty array.
 */
#include "../custom_lexer_factory.h"

#include "custom_lexer.h"
#include "custom_lexer_engine.h"
#include "custom_lexer_styling.h"

namespace zv {

QStringList customLexerComponents()
{
    QStringList names;
    for (const customlexer::LanguageSpec &spec : customlexer::customLanguages())
        names.append(QString::fromLatin1(spec.component));
    return names;
}

QsciLexer *createCustomLexer(const QString &componentName, QObject *parent)
{
    const QByteArray name = componentName.toLatin1();
    // The view only borrows the bytes of name, so name must stay alive until the lookup returns.
    const customlexer::CompiledLanguage *language = customlexer::compiledLanguage(std::string_view(name.constData(), std::size_t(name.size())));
    if (!language)
        return nullptr;
    return new customlexer::CustomLexer(*language, parent);
}

LexerAttributeList customLexerAttributes(const QsciLexer *lexer)
{
    // The cast yields nullptr for a null lexer or one of another class, so both get an empty list.
    const auto *custom = qobject_cast<const customlexer::CustomLexer *>(lexer);
    return custom ? custom->attributes() : LexerAttributeList();
}

QByteArray customLexerStyleBytes(const QString &componentName, const QByteArray &text)
{
    const QByteArray name = componentName.toLatin1();
    const customlexer::CompiledLanguage *language = customlexer::compiledLanguage(std::string_view(name.constData(), std::size_t(name.size())));
    if (!language)
        return {};
    // lexText writes into this buffer and cannot grow it, so it needs its full size first.
    QByteArray styles(text.size(), '\0');
    customlexer::lexText(*language, text.constData(), std::size_t(text.size()),
                         reinterpret_cast<unsigned char *>(styles.data()));
    return styles;
}

} // namespace zv
