/*
 * Parses report template text in two layers. parseReportText cuts a memo into literal runs and
 * bracketed expressions. parseReportExpression caps the length, tokenizes, and runs a
 * recursive-descent Parser whose methods go from loosest to tightest binding: OR, AND, NOT, one
 * comparison, + and -, * and /, signs, then values, brackets, names, dataset.field and calls.
 * Every node is a shared ReportExpr. Errors carry the text and a 1-based character position.
 */
#include "printing/logic/ReportExpression.h"

namespace {

enum class Tok { End, Number, String, QuotedName, Ident, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;
    double number = 0;
    int position = 0;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

// A template is outside input: these keep a hostile one from exhausting the stack while it is parsed or
// evaluated (every nesting level is a level of recursion; a chain of operators is a tree that deep).
constexpr int kMaxExpressionLength = 1000;
constexpr int kMaxNesting = 32;

AppError syntaxError(const QString &text, int position, const QString &what)
{
    // Token positions are 0-based, so one is added for the message.
    return makeError(QStringLiteral("报表表达式错误: %1 (第%2个字符: %3)").arg(text).arg(position + 1).arg(what));
}

Result<std::vector<Token>> tokenize(const QString &text)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.position = i;
        // A number token takes every following digit and dot, so "1.2.3" becomes one token that
        // fails to convert rather than two numbers.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && text.at(i + 1).isDigit())) {
            int j = i;
            while (j < n && (text.at(j).isDigit() || text.at(j) == QLatin1Char('.')))
                ++j;
            bool ok = false;
            t.kind = Tok::Number;
            t.number = text.mid(i, j - i).toDouble(&ok);
            if (!ok) return syntaxError(text, i, QStringLiteral("数字写法不对"));
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == c) {
                    if (j + 1 < n && text.at(j + 1) == c) { // a doubled quote stands for itself
                        value += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += text.at(j++);
            }
            if (!closed) return syntaxError(text, i, QStringLiteral("引号没有结束"));
            // Single quotes make a text literal; double quotes make a name, so "Unit Price" can
            // refer to a column with a space.
            t.kind = c == QLatin1Char('\'') ? Tok::String : Tok::QuotedName;
            t.text = value;
            i = j + 1;
        } else if (isNameStart(c)) {
            int j = i;
            while (j < n && isNamePart(text.at(j)))
                ++j;
            t.kind = Tok::Ident;
            t.text = text.mid(i, j - i);
            i = j;
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            // Two-character operators are tried first, so "<=" is not split into "<" and "=".
            const QString two = text.mid(i, 2);
            if (twoChar.contains(two)) {
                t.text = two;
            } else if (QStringLiteral("+-*/=<>()[],.").contains(c)) {
                t.text = c;
            } else {
                return syntaxError(text, i, QStringLiteral("不认识的字符 '%1'").arg(c));
            }
            t.kind = Tok::Op;
            i += int(t.text.size());
        }
        tokens.push_back(t);
    }
    // The End token sits at the text's length, so peek never reads past the tokens and errors at
    // the end point just past the last character.
    Token end;
    end.position = n;
    tokens.push_back(end);
    return tokens;
}

class Parser {
  public:
    Parser(const QString &text, std::vector<Token> tokens) : m_text(text), m_tokens(std::move(tokens)) {}

    Result<ReportExprPtr> parseAll()
    {
        Result<ReportExprPtr> e = parseOr();
        if (e && peek().kind != Tok::End) return fail(QStringLiteral("多余的内容 '%1'").arg(peek().text));
        return e;
    }

  private:
    const Token &peek() const { return m_tokens[m_pos]; }
    bool isOp(const char *op) const { return peek().kind == Tok::Op && peek().text == QLatin1String(op); }
    bool isWord(const char *word) const
    {
        return peek().kind == Tok::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // Errors point at the token being looked at, which is where parsing stopped.
    AppError fail(const QString &what) const { return syntaxError(m_text, peek().position, what); }

    static ReportExprPtr node(ReportExpr::Kind kind, const QString &name, std::vector<ReportExprPtr> args)
    {
        auto e = std::make_shared<ReportExpr>();
        e->kind = kind;
        e->name = name;
        e->args = std::move(args);
        return e;
    }

    template <typename Next, typename Match>
    Result<ReportExprPtr> binaryChain(Next next, Match match, ReportExpr::Kind kind = ReportExpr::Kind::Binary)
    {
        // Each operator found folds the tree so far into the left side, so a - b - c parses as (a
        // - b) - c.
        Result<ReportExprPtr> left = (this->*next)();
        while (left) {
            const QString op = match();
            if (op.isEmpty()) break;
            ++m_pos;
            Result<ReportExprPtr> right = (this->*next)();
            if (!right) return right;
            left = node(kind, op, {left.value(), right.value()});
        }
        return left;
    }

    // One level deeper (a bracket, a call's argument, NOT or a sign): refused past kMaxNesting.
    template <typename Parse> Result<ReportExprPtr> nested(Parse parse)
    {
        // The depth counts only brackets, call arguments, NOT and signs; a chain of binary
        // operators is bounded by the length cap instead.
        if (m_depth >= kMaxNesting) return fail(QStringLiteral("嵌套超过%1层").arg(kMaxNesting));
        ++m_depth;
        Result<ReportExprPtr> e = parse();
        --m_depth;
        return e;
    }

    Result<ReportExprPtr> parseOr()
    {
        return binaryChain(&Parser::parseAnd, [this] { return isWord("or") ? QStringLiteral("OR") : QString(); });
    }
    Result<ReportExprPtr> parseAnd()
    {
        return binaryChain(&Parser::parseNot, [this] { return isWord("and") ? QStringLiteral("AND") : QString(); });
    }
    Result<ReportExprPtr> parseNot()
    {
        if (!isWord("not")) return parseComparison();
        ++m_pos;
        Result<ReportExprPtr> operand = nested([this] { return parseNot(); });
        if (!operand) return operand;
        return node(ReportExpr::Kind::Unary, QStringLiteral("NOT"), {operand.value()});
    }
    Result<ReportExprPtr> parseComparison()
    {
        Result<ReportExprPtr> left = parseAdditive();
        if (!left) return left;
        // At most one comparison is taken. In a = b = c, the second = is left over and fails,
        // either as extra content at the top level or as a missing closing bracket inside one.
        for (const char *op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (!isOp(op)) continue;
            ++m_pos;
            Result<ReportExprPtr> right = parseAdditive();
            if (!right) return right;
            return node(ReportExpr::Kind::Binary, QLatin1String(op), {left.value(), right.value()});
        }
        return left;
    }
    Result<ReportExprPtr> parseAdditive()
    {
        return binaryChain(&Parser::parseMultiplicative,
                           [this] { return isOp("+") || isOp("-") ? peek().text : QString(); });
    }
    Result<ReportExprPtr> parseMultiplicative()
    {
        return binaryChain(&Parser::parseUnary, [this] { return isOp("*") || isOp("/") ? peek().text : QString(); });
    }
    Result<ReportExprPtr> parseUnary()
    {
        // Signs nest, so --x is a minus applied to a minus; each nested sign counts as one level
        // of depth.
        if (isOp("-") || isOp("+")) {
            const QString op = peek().text;
            ++m_pos;
            Result<ReportExprPtr> operand = nested([this] { return parseUnary(); });
            if (!operand) return operand;
            return node(ReportExpr::Kind::Unary, op, {operand.value()});
        }
        return parsePrimary();
    }
    Result<ReportExprPtr> parseBracketed(const char *close)
    {
        ++m_pos;
        // Inside the brackets a full expression starts over at OR, so (a OR b) AND c groups as
        // written.
        Result<ReportExprPtr> inner = nested([this] { return parseOr(); });
        if (!inner) return inner;
        if (!isOp(close)) return fail(QStringLiteral("缺少 '%1'").arg(QLatin1String(close)));
        ++m_pos;
        return inner;
    }
    Result<ReportExprPtr> parsePrimary()
    {
        const Token t = peek();
        // Number literals become doubles and string literals become QStrings, which binary later
        // uses to choose between arithmetic and joining text.
        if (t.kind == Tok::Number || t.kind == Tok::String) {
            ++m_pos;
            auto e = std::make_shared<ReportExpr>();
            e->value = t.kind == Tok::Number ? QVariant(t.number) : QVariant(t.text);
            return ReportExprPtr(e);
        }
        if (isOp("(")) return parseBracketed(")");
        if (isOp("[")) return parseBracketed("]");
        if (t.kind == Tok::QuotedName) {
            ++m_pos;
            return node(ReportExpr::Kind::Name, t.text, {});
        }
        if (t.kind != Tok::Ident)
            return fail(t.kind == Tok::End ? QStringLiteral("表达式不完整") : QStringLiteral("这里需要一个值"));
        ++m_pos;
        // An identifier right before "(" is a call, right before "." is a dataset and field, and
        // otherwise it is a plain name resolved when evaluated.
        if (isOp("(")) return parseCall(t.text);
        if (isOp(".")) {
            ++m_pos;
            if (peek().kind != Tok::QuotedName && peek().kind != Tok::Ident) return fail(QStringLiteral("缺少字段名"));
            auto e = std::make_shared<ReportExpr>();
            e->kind = ReportExpr::Kind::Field;
            e->dataset = t.text;
            e->name = peek().text;
            ++m_pos;
            return ReportExprPtr(e);
        }
        return node(ReportExpr::Kind::Name, t.text, {});
    }
    Result<ReportExprPtr> parseCall(const QString &name)
    {
        ++m_pos; // "("
        std::vector<ReportExprPtr> args;
        // An empty argument list is allowed, as in COUNT(); after a comma another argument is
        // required, so F(a,) fails.
        if (!isOp(")")) {
            for (;;) {
                Result<ReportExprPtr> arg = nested([this] { return parseOr(); });
                if (!arg) return arg;
                args.push_back(arg.value());
                if (isOp(",")) {
                    ++m_pos;
                    continue;
                }
                break;
            }
        }
        if (!isOp(")")) return fail(QStringLiteral("缺少 ')'"));
        ++m_pos;
        return node(ReportExpr::Kind::Call, name, std::move(args));
    }

    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

Result<ReportExprPtr> parseReportExpression(const QString &text)
{
    if (text.size() > kMaxExpressionLength)
        return makeError(
            QStringLiteral("报表表达式错误: %1… (表达式超过%2个字符)").arg(text.left(40)).arg(kMaxExpressionLength));
    Result<std::vector<Token>> tokens = tokenize(text);
    if (!tokens) return tokens.error();
    Parser parser(text, std::move(tokens).value());
    return parser.parseAll();
}

Result<std::vector<ReportTextPart>> parseReportText(const QString &text)
{
    std::vector<ReportTextPart> parts;
    QString literal;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // Any character other than "[" is literal, including a lone "]".
        if (text.at(i) != QLatin1Char('[')) {
            literal += text.at(i++);
            continue;
        }
        // Find the matching ']' outside quotes.
        int depth = 0;
        int j = i;
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']') && --depth == 0) {
                break;
            }
        }
        if (j >= n) return makeError(QStringLiteral("报表表达式错误: %1 (缺少 ']')").arg(text.mid(i)));
        // An empty pair "[]" reaches the parser with no tokens and fails as an incomplete
        // expression.
        Result<ReportExprPtr> expr = parseReportExpression(text.mid(i + 1, j - i - 1));
        if (!expr) return expr.error();
        // Literal runs are only pushed when non-empty, so adjacent expressions give no empty parts
        // between them.
        if (!literal.isEmpty()) parts.push_back({literal, nullptr});
        literal.clear();
        parts.push_back({QString(), expr.value()});
        i = j + 1;
    }
    if (!literal.isEmpty()) parts.push_back({literal, nullptr});
    return parts;
}
