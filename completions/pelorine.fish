# fish completion for pelorine
complete -c pelorine -s h -l help -d 'Show the help'
complete -c pelorine -s V -l version -d 'Show the version'
