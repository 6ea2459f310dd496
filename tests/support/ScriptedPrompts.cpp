/*
 * Records every message and question shown while an instance is installed. Questions are answered
 * from the `answers` queue, falling back to defaultAnswer when it is empty.
 */
#include "tests/support/ScriptedPrompts.h"

ScriptedPrompts::ScriptedPrompts()
{
    setPrompts(this);
}
ScriptedPrompts::~ScriptedPrompts()
{
    setPrompts(nullptr);
}

void ScriptedPrompts::information(const QString &title, const QString &text)
{
    shown << text;
    titles << title;
}
void ScriptedPrompts::warning(const QString &title, const QString &text)
{
    shown << text;
    titles << title;
}
void ScriptedPrompts::error(const QString &title, const QString &text)
{
    shown << text;
    titles << title;
}

bool ScriptedPrompts::question(const QString &title, const QString &text)
{
    shown << text;
    titles << title;
    questions << text;
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

bool ScriptedPrompts::questionDefaultNo(const QString &title, const QString &text)
{
    // The text is recorded here and then handed to question(), so it also lands in shown, titles
    // and questions.
    questionsDefaultNo << text;
    return question(title, text);
}

bool ScriptedPrompts::warningQuestion(const QString &title, const QString &text, bool defaultNo)
{
    warningQuestions << text;
    // The answer comes from the base Prompts::warningQuestion, not from the scripted queue
    // directly.
    return Prompts::warningQuestion(title, text, defaultNo);
}
