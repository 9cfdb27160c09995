#!/usr/bin/env perl
# Prints what of each C++ file named would reach the files after it when the
# files are compiled together in one unit: macros defined or undefined,
# using-directives, namespace aliases, and, at namespace scope (anonymous
# namespaces included, which a unit shares), unscoped enumerations,
# typedefs and alias declarations. One line per finding: "file:line: what".
# scripts/check-includes.sh runs it.
use strict;
use warnings;

for my $file (@ARGV) {
    open(my $in, '<', $file) or die "$file: $!\n";
    local $/;
    my $text = <$in>;
    close $in;
    # Comments, then string and character literals, become blanks of the same
    # lines, so line numbers stay right.
    $text =~ s{//[^\n]*|/\*.*?\*/}{ my $c = $&; $c =~ tr/\n//cd; $c }gse;
    $text =~ s{R"([^(]*)\(.*?\)\1"}{ my $c = $&; $c =~ tr/\n//cd; '""' . $c }gse;
    $text =~ s{"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'}{""}g;

    my @scopes;    # one entry per open brace: 1 for a namespace's, 0 otherwise
    my $line = 1;
    my $statement = '';
    my $statementLine = 1;
    my $atNamespaceScope = sub { !grep { !$_ } @scopes };
    my $report = sub { print "$file:$_[0]: $_[1]\n" };
    for my $raw (split /\n/, $text, -1) {
        if ($raw =~ /^\s*#\s*(define|undef)\s+(\w+)/) {
            $report->($line, "#$1 $2");
            $line++;
            next;
        }
        if ($raw =~ /^\s*#/) { $line++; next; }
        for my $token ($raw =~ /([{};]|[^{};]+)/g) {
            if ($token eq '{' || $token eq ';' || $token eq '}') {
                my $s = $statement;
                $s =~ s/\s+/ /g;
                $s =~ s/^ | $//g;
                if ($token eq '{') {
                    my $isNamespace = $s =~ /^(inline )?namespace\b[\w: ]*$/ || $s =~ /^extern ""$/ ? 1 : 0;
                    if ($atNamespaceScope->() && $s =~ /^(typedef )?enum(?! class\b| struct\b)\b/) {
                        $report->($statementLine, "unscoped enumeration \"$s\"");
                    }
                    push @scopes, $isNamespace;
                } elsif ($token eq ';') {
                    if ($s =~ /^using namespace\b/) {
                        $report->($statementLine, "using-directive \"$s\"");
                    } elsif ($atNamespaceScope->()) {
                        $report->($statementLine, "namespace alias \"$s\"") if $s =~ /^namespace \w+ ?=/;
                        $report->($statementLine, "alias \"$s\"") if $s =~ /^using \w+ ?=/;
                        $report->($statementLine, "using-declaration \"$s\"") if $s =~ /^using [\w:]+::\w+$/;
                        $report->($statementLine, "typedef \"$s\"") if $s =~ /^typedef\b/ && $s !~ /^typedef enum\b/;
                    }
                } else {
                    pop @scopes;
                }
                $statement = '';
                next;
            }
            $statementLine = $line if $statement !~ /\S/;
            $statement .= " $token";
        }
        $statement .= ' ';
        $line++;
    }
}
