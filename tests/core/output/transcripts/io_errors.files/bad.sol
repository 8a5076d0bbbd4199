not a solution file
