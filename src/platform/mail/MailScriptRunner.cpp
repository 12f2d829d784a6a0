#include "platform/mail/MailScriptRunner.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/SendmailHandOff.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

// Off unless QT_LOGGING_RULES asks for "vorn.mail.debug=true": a failed alarm mail is silent.
Q_LOGGING_CATEGORY(lcMail, "vorn.mail", QtWarningMsg)

namespace {

QVariantMap errorInfo(int number, const QString& message) {
  return {{MailScriptRunner::kErrorNumber, number},
          {MailScriptRunner::kErrorMessage, message},
          {MailScriptRunner::kErrorBriefMessage, message}};
}

QVariantMap syntaxError(const QString& message, qsizetype start, qsizetype length) {
  QVariantMap info = errorInfo(MailScriptRunner::kSyntaxError, message);
  info.insert(MailScriptRunner::kErrorRange, QVariantList{start, length});
  return info;
}

struct Token {
  enum Kind { Word, Text, Punct, LineEnd, End };
  Kind kind;
  QString text;  // a word as written, a literal's content, a punctuation character
  qsizetype pos;
  qsizetype len;
};

bool isWordStart(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool isWordChar(QChar c) { return isWordStart(c) || (c >= '0' && c <= '9'); }

// The script's tokens; a string literal runs to its closing quote across line breaks.
std::variant<QList<Token>, QVariantMap> tokenize(const QString& s) {
  QList<Token> tokens;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '\n' || c == '\r') {
      const qsizetype len = (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
      tokens.append({Token::LineEnd, {}, i, len});
      i += len;
    } else if (isWordStart(c)) {
      qsizetype end = i + 1;
      while (end < s.size() && isWordChar(s[end])) ++end;
      tokens.append({Token::Word, s.mid(i, end - i), i, end - i});
      i = end;
    } else if (c == '"') {
      QString text;
      qsizetype j = i + 1;
      for (;; ++j) {
        if (j >= s.size())
          return syntaxError(QStringLiteral("Expected \u201C\"\u201D but found end of script."), i,
                             s.size() - i);
        if (s[j] == '"') break;
        if (s[j] != '\\') {
          text += s[j];
          continue;
        }
        const QChar e = j + 1 < s.size() ? s[j + 1] : QChar();
        if (e == '\\' || e == '"')
          text += e;
        else if (e == 'n')
          text += '\n';
        else if (e == 'r')
          text += '\r';
        else if (e == 't')
          text += '\t';
        else
          // A backslash that ends the script has no second character to count.
          return syntaxError(QStringLiteral("Unknown escape in a string literal."), j,
                             std::min<qsizetype>(2, s.size() - j));
        ++j;
      }
      tokens.append({Token::Text, text, i, j + 1 - i});
      i = j + 1;
    } else if (c == '{' || c == '}' || c == ':' || c == ',') {
      tokens.append({Token::Punct, QString(c), i, 1});
      ++i;
    } else {
      return syntaxError(QStringLiteral("Unknown token \u201C%1\u201D.").arg(c), i, 1);
    }
  }
  tokens.append({Token::End, {}, s.size(), 0});
  return tokens;
}

struct Value {
  enum Kind { Text, Boolean, Variable };
  Kind kind;
  QString text;  // the literal, or the variable's name
  bool flag = false;
};

struct Statement {
  enum Kind { SetText, MakeMessage, TellApplication, TellVariable, MakeRecipient, Send, EndTell };
  Kind kind;
  QString variable;
  QString text;
  QHash<QString, Value> properties;
};

bool isReserved(const QString& word) {
  static constexpr const char* kReserved[] = {
      "set",     "to",      "tell",       "application", "make", "new",    "outgoing",
      "message", "with",    "properties", "recipient",   "send", "end",    "true",
      "false",   "subject", "content",    "visible",     "name", "address"};
  for (const char* reserved : kReserved)
    if (word.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Reads the one statement of a line of tokens; every failure is a syntax error.
class StatementParser {
 public:
  StatementParser(const QList<Token>& tokens, qsizetype first, qsizetype last)
      : m_tokens(tokens), m_at(first), m_last(last) {}

  std::variant<Statement, QVariantMap> parse() {
    Statement st{};
    if (acceptWord("set")) {
      if (!identifier(st.variable) || !word("to")) return m_error;
      if (peek().kind == Token::Text) {
        st.kind = Statement::SetText;
        st.text = next().text;
      } else {
        st.kind = Statement::MakeMessage;
        if (!words({"make", "new", "outgoing", "message", "with", "properties"}) ||
            !record({"subject", "content", "visible"}, st.properties))
          return m_error;
      }
    } else if (acceptWord("tell")) {
      if (acceptWord("application")) {
        st.kind = Statement::TellApplication;
        if (peek().kind != Token::Text) return fail(QStringLiteral("Expected an application name"));
        const Token& name = next();
        if (name.text.compare(QLatin1String("Mail"), Qt::CaseInsensitive) != 0)
          return fail(QStringLiteral("Can\u2019t find application \u201C%1\u201D.").arg(name.text),
                      name);
        st.text = name.text;
      } else {
        st.kind = Statement::TellVariable;
        if (!identifier(st.variable)) return m_error;
      }
    } else if (acceptWord("make")) {
      st.kind = Statement::MakeRecipient;
      if (!words({"new", "to", "recipient", "with", "properties"}) ||
          !record({"name", "address"}, st.properties))
        return m_error;
    } else if (acceptWord("send")) {
      st.kind = Statement::Send;
    } else if (acceptWord("end")) {
      st.kind = Statement::EndTell;
      if (!word("tell")) return m_error;
    } else {
      return fail(QStringLiteral("A statement was expected"));
    }
    if (m_at != m_last) return fail(QStringLiteral("Expected end of line"));
    return st;
  }

 private:
  const Token& peek() const { return m_tokens[m_at]; }
  const Token& next() { return m_tokens[m_at++]; }

  QVariantMap fail(const QString& what, const Token& at) {
    m_error = syntaxError(what, at.pos, at.len);
    return m_error;
  }
  QVariantMap fail(const QString& expected) {
    const Token& t = m_at < m_last ? peek() : m_tokens[m_last];
    const QString found = t.kind == Token::Word || t.kind == Token::Punct
                              ? QStringLiteral("\u201C%1\u201D").arg(t.text)
                          : t.kind == Token::Text ? QStringLiteral("a string")
                                                  : QStringLiteral("end of line");
    return fail(QStringLiteral("%1 but found %2.").arg(expected, found), t);
  }

  bool acceptWord(const char* w) {
    if (m_at < m_last && peek().kind == Token::Word &&
        peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
      ++m_at;
      return true;
    }
    return false;
  }
  bool word(const char* w) {
    if (acceptWord(w)) return true;
    fail(QStringLiteral("Expected \u201C%1\u201D").arg(QLatin1String(w)));
    return false;
  }
  bool words(std::initializer_list<const char*> ws) {
    for (const char* w : ws)
      if (!word(w)) return false;
    return true;
  }
  bool acceptPunct(char p) {
    if (m_at < m_last && peek().kind == Token::Punct && peek().text == QLatin1Char(p)) {
      ++m_at;
      return true;
    }
    return false;
  }
  bool punct(char p) {
    if (acceptPunct(p)) return true;
    fail(QStringLiteral("Expected \u201C%1\u201D").arg(QLatin1Char(p)));
    return false;
  }
  bool identifier(QString& name) {
    if (m_at < m_last && peek().kind == Token::Word && !isReserved(peek().text)) {
      name = next().text;
      return true;
    }
    fail(QStringLiteral("Expected a variable name"));
    return false;
  }
  bool value(Value& v) {
    if (m_at < m_last && peek().kind == Token::Text) {
      v = {Value::Text, next().text};
      return true;
    }
    if (acceptWord("true")) {
      v = {Value::Boolean, {}, true};
      return true;
    }
    if (acceptWord("false")) {
      v = {Value::Boolean, {}, false};
      return true;
    }
    v.kind = Value::Variable;
    return identifier(v.text);
  }
  // {key:value, …} with keys from the allowed list.
  bool record(std::initializer_list<const char*> keys, QHash<QString, Value>& out) {
    if (!punct('{')) return false;
    if (acceptPunct('}')) return true;
    do {
      if (m_at >= m_last || peek().kind != Token::Word) {
        fail(QStringLiteral("Expected a property name"));
        return false;
      }
      const Token& key = next();
      const QString name = key.text.toLower();
      if (std::none_of(keys.begin(), keys.end(),
                       [&](const char* k) { return name == QLatin1String(k); })) {
        fail(QStringLiteral("Unknown property \u201C%1\u201D.").arg(key.text), key);
        return false;
      }
      Value v;
      if (!punct(':') || !value(v)) return false;
      out.insert(name, v);
    } while (acceptPunct(','));
    return punct('}');
  }

  const QList<Token>& m_tokens;
  qsizetype m_at;
  qsizetype m_last;  // index of the line's end token
  QVariantMap m_error;
};

std::variant<QList<Statement>, QVariantMap> compile(const QString& script) {
  auto lexed = tokenize(script);
  if (auto* error = std::get_if<QVariantMap>(&lexed)) return *error;
  const QList<Token>& tokens = std::get<QList<Token>>(lexed);

  QList<Statement> program;
  QList<qsizetype> openTells;  // token index of each open tell
  qsizetype first = 0;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Token::LineEnd && tokens[i].kind != Token::End) continue;
    if (i > first) {
      auto parsed = StatementParser(tokens, first, i).parse();
      if (auto* error = std::get_if<QVariantMap>(&parsed)) return *error;
      const Statement& st = std::get<Statement>(parsed);
      if (st.kind == Statement::TellApplication || st.kind == Statement::TellVariable) {
        openTells.append(first);
      } else if (st.kind == Statement::EndTell) {
        if (openTells.isEmpty())
          return syntaxError(
              QStringLiteral("Expected end of script but found \u201Cend tell\u201D."),
              tokens[first].pos, tokens[i].pos - tokens[first].pos);
        openTells.removeLast();
      }
      program.append(st);
    }
    first = i + 1;
  }
  if (!openTells.isEmpty()) {
    const Token& tell = tokens[openTells.last()];
    return syntaxError(QStringLiteral("Expected \u201Cend tell\u201D but found end of script."),
                       tell.pos, tell.len);
  }
  return program;
}

// Runs compiled statements in order; the first failure ends the run.
class Interpreter {
 public:
  using Sender = std::function<QVariantMap(const MailMessage&)>;
  explicit Interpreter(Sender send) : m_send(std::move(send)) {}

  QVariantMap run(const QList<Statement>& program) {
    for (const Statement& st : program) {
      execute(st);
      if (m_failure) return *m_failure;
    }
    return {};
  }

 private:
  // What a variable holds: text, a flag, or the index of an outgoing message.
  using Variable = std::variant<QString, bool, qsizetype>;

  void execute(const Statement& st) {
    switch (st.kind) {
      case Statement::SetText:
        m_variables.insert(st.variable.toLower(), st.text);
        break;
      case Statement::TellApplication:
        m_tells.append(std::nullopt);
        break;
      case Statement::EndTell:
        m_tells.removeLast();
        break;
      case Statement::MakeMessage: {
        if (m_tells.isEmpty() || m_tells.last())
          return fail(MailScriptRunner::kNotUnderstood,
                      QStringLiteral("Can\u2019t make outgoing message here."));
        MailMessage message;
        message.setSubject(text(st.properties, "subject"));
        message.setContent(text(st.properties, "content"));
        if (m_failure) return;
        m_messages.append(message);
        m_variables.insert(st.variable.toLower(), m_messages.size() - 1);
        break;
      }
      case Statement::TellVariable: {
        const auto var = m_variables.find(st.variable.toLower());
        if (var == m_variables.end() || !std::holds_alternative<qsizetype>(*var))
          return fail(MailScriptRunner::kNoSuchObject,
                      QStringLiteral("Can\u2019t get %1.").arg(st.variable));
        m_tells.append(std::get<qsizetype>(*var));
        break;
      }
      case Statement::MakeRecipient: {
        MailMessage* message = currentMessage("make");
        if (!message) return;
        const MailMessage::Recipient recipient{text(st.properties, "name"),
                                               text(st.properties, "address")};
        if (!m_failure) message->addRecipient(recipient);
        break;
      }
      case Statement::Send: {
        const MailMessage* message = currentMessage("send");
        if (!message) return;
        const QVariantMap error = m_send(*message);
        if (!error.isEmpty()) m_failure = error;
        break;
      }
    }
  }

  void fail(int number, const QString& message) {
    qCDebug(lcMail).noquote() << "mail script failed:" << number << message;
    m_failure = errorInfo(number, message);
  }

  // A property's value as text, as AppleScript coerces it.
  QString text(const QHash<QString, Value>& properties, const char* key) {
    const auto it = properties.find(QLatin1String(key));
    if (it == properties.end()) return {};
    if (it->kind == Value::Text) return it->text;
    if (it->kind == Value::Boolean) return it->flag ? "true" : "false";
    const auto var = m_variables.find(it->text.toLower());
    if (var == m_variables.end()) {
      fail(MailScriptRunner::kUndefinedVariable,
           QStringLiteral("The variable %1 is not defined.").arg(it->text));
      return {};
    }
    if (const auto* s = std::get_if<QString>(&*var)) return *s;
    if (const auto* b = std::get_if<bool>(&*var)) return *b ? "true" : "false";
    fail(MailScriptRunner::kCannotCoerce,
         QStringLiteral("Can\u2019t make outgoing message into type text."));
    return {};
  }

  // The message that the innermost tell addresses, or none (a failure).
  MailMessage* currentMessage(const char* command) {
    if (!m_tells.isEmpty() && m_tells.last()) return &m_messages[*m_tells.last()];
    fail(MailScriptRunner::kNotUnderstood,
         QStringLiteral("Can\u2019t continue %1.").arg(QLatin1String(command)));
    return nullptr;
  }

  Sender m_send;
  QHash<QString, Variable> m_variables;  // keys in lower case: AppleScript names ignore case
  QList<MailMessage> m_messages;
  QList<std::optional<qsizetype>> m_tells;  // none: the mail application; else a message
  std::optional<QVariantMap> m_failure;
};

}  // namespace

QString MailScriptRunner::sendmailProgram() const {
  const QString onPath = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
  if (!onPath.isEmpty()) return onPath;
  const QFileInfo fallback(m_fallbackSendmail);
  return fallback.isFile() && fallback.isExecutable() ? fallback.filePath() : QString();
}

QVariantMap MailScriptRunner::run(const QString& script) const {
  auto compiled = compile(script);
  if (auto* error = std::get_if<QVariantMap>(&compiled)) {
    qCDebug(lcMail).noquote() << "mail script does not compile:"
                              << error->value(kErrorMessage).toString();
    return *error;
  }
  return Interpreter([this](const MailMessage& message) { return send(message); })
      .run(std::get<QList<Statement>>(compiled));
}

QVariantMap MailScriptRunner::send(const MailMessage& message) const {
  auto fail = [](int number, const QString& text) {
    qCDebug(lcMail).noquote() << "alarm mail not sent:" << text;
    return errorInfo(number, text);
  };

  QStringList arguments{QStringLiteral("-i"), QStringLiteral("--")};
  for (const MailMessage::Recipient& recipient : message.recipients()) {
    const QString address = recipient.address.trimmed();
    const bool bad = address.isEmpty() || std::any_of(address.begin(), address.end(), [](QChar c) {
                       return c.unicode() <= 0x20 || c.unicode() == 0x7f;
                     });
    if (bad)
      return fail(
          kSendFailed,
          QStringLiteral("Invalid recipient address \u201C%1\u201D.").arg(recipient.address));
    arguments.append(address);
  }
  if (arguments.size() == 2)
    return fail(kSendFailed, QStringLiteral("The message has no recipient."));

  const QString program = sendmailProgram();
  if (program.isEmpty())
    return fail(kMailerMissing,
                QStringLiteral("No sendmail program: install a mail transfer agent (postfix, exim, "
                               "msmtp-mta or nullmailer)."));

  SendmailHandOff::start(program, arguments, message.toBytes(QDateTime::currentDateTime()),
                         m_timeLimit);
  return {};
}
